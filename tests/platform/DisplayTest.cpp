/*
 * Checks what Display leaves behind after drawing, printing, palette and mode calls, with fresh
 * HeadlessRun objects so that no state carries over between tests. Pixels hold colour indexes and
 * are read back through two local helpers. Expected results are either written out or produced by
 * simpler calls on a second run. Bad arguments have to end in FatalErrorSignal, whose message is
 * compared, and the last test compares two conversions to 16 bits directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Numbers.h"
#include "tests/fixtures/TestSupport.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Scans row by row, so the points come out ordered by y and then x, and expected lists have to be
// written in that order to compare equal. A pixel painted in colour 0 is not listed.
Points NonZeroPixels(const Display& display) {
  Points points;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (display.Pixels()[y * SCREEN_WIDTH + x] != 0) points.emplace_back(x, y);
    }
  }
  return points;
}

std::int16_t At(const Display& display, int x, int y) {
  return display.GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

}  // namespace

TEST(DisplayPixels, GetPixelOffTheScreenIsMinusOne) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPixel(std::int16_t{639}, std::int16_t{479}, std::int16_t{9});
  EXPECT_EQ(At(display, -1, 0), -1);
  EXPECT_EQ(At(display, 640, 0), -1);
  EXPECT_EQ(At(display, 0, 480), -1);
  EXPECT_EQ(At(display, 0, -1), -1);
  EXPECT_EQ(At(display, 639, 479), 9);
}

TEST(DisplayPixels, ARowOfPixelsIsTheSameAsSettingThemOneByOne) {
  // Runs side by side and spread out, crossing either edge, with colours above 15.
  struct Case {
    int x, y, step;
    bool pairs;
  };
  // With pairs, each colour also covers the pixel to its right. From 631 in steps of 2 the fifth
  // pair falls on 639 and 640, so half of it is cut; from 638 in steps of 1 each pair overlaps the
  // next, whose colour must win. From 32765 the x wraps past 32767 and has to stay off the screen.
  const std::vector<Case> cases = {
      {0, 5, 2, true},    {630, 5, 2, true},  {631, 5, 2, true},   {638, 5, 1, true},  {639, 5, 1, true},
      {636, 5, 1, false}, {-3, 5, 1, false},  {-3, 5, 2, true},    {600, 5, 3, false}, {700, 5, 1, false},
      {10, 479, 1, true}, {10, 480, 1, true}, {32765, 5, 1, true},
  };
  const std::vector<std::int16_t> colours = {3, 15, 16, 0, 255, 7, 300, 9, 1, 12, -1};
  for (const Case& c : cases) {
    HeadlessRun row;
    HeadlessRun single;
    row.display().SetPixelsAlongRow(c.x, static_cast<std::int16_t>(c.y), c.step, colours, c.pairs);
    int x = c.x;
    for (const std::int16_t colour : colours) {
      single.display().SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(c.y), colour);
      if (c.pairs) single.display().SetPixel(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(c.y), colour);
      x += c.step;
    }
    EXPECT_EQ(row.display().Pixels(), single.display().Pixels()) << "from " << c.x << ", step " << c.step;
    EXPECT_EQ(row.display().Work(), single.display().Work()) << "from " << c.x << ", step " << c.step;
  }
}

TEST(DisplayPixels, SingleCoordinatesRoundHalfToEven) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPixel(10.5f, 20.5f, std::int16_t{3});
  display.SetPixel(11.5f, 21.5f, std::int16_t{4});
  display.SetPixel(639.5f, 0.0f, std::int16_t{5});  // rounds to x 640: off the screen
  EXPECT_EQ(NonZeroPixels(display), (Points{{10, 20}, {12, 22}}));
  EXPECT_EQ(display.GetPixel(10.4f, 19.5f), 3);
}

TEST(DisplayPixels, SingleCoordinatesKeepTheirLow16Bits) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPixel(65536.0f + 7.0f, 65536.0f * 3 + 9.0f, std::int16_t{1});
  EXPECT_EQ(At(display, 7, 9), 1);
}

// Two steps in order: the low 8 bits are taken, then anything above 15 becomes 15. So 257 gives 1,
// while -1 gives 255 and then 15. The box has equal corners and still paints one pixel, because
// both corners are included.
TEST(DisplayPixels, ColourArgumentsUseTheirLow8Bits) {
  const std::vector<std::pair<std::int16_t, std::int16_t>> cases = {
      {0, 0}, {15, 15}, {16, 15}, {255, 15}, {256, 0}, {257, 1}, {-1, 15}, {-256, 0}};
  for (const auto& [colour, drawn] : cases) {
    HeadlessRun run;
    run.display().SetPixel(std::int16_t{1}, std::int16_t{1}, colour);
    run.display().FillBox(5.0f, 5.0f, 5.0f, 5.0f, colour);
    EXPECT_EQ(At(run.display(), 1, 1), drawn) << "SetPixel colour " << colour;
    EXPECT_EQ(At(run.display(), 5, 5), drawn) << "FillBox colour " << colour;
  }
}

// The centre is in the list only because it was set to 6 beforehand; the circle itself colours the
// four neighbours and must not touch it.
TEST(DisplayShapes, CircleOfRadiusOneLeavesItsCentre) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPixel(std::int16_t{100}, std::int16_t{100}, std::int16_t{6});
  display.DrawCircle(100.0f, 100.0f, 1.0f, 2);
  EXPECT_EQ(NonZeroPixels(display), (Points{{100, 99}, {99, 100}, {100, 100}, {101, 100}, {100, 101}}));
  EXPECT_EQ(At(display, 100, 100), 6);
}

TEST(DisplayShapes, CircleOfRadiusThreeIsSymmetric) {
  HeadlessRun run;
  run.display().DrawCircle(50.0f, 50.0f, 3.0f, -1);
  const Points points = NonZeroPixels(run.display());
  for (const auto& [x, y] : points) {
    EXPECT_EQ(At(run.display(), 100 - x, y), 15);
    EXPECT_EQ(At(run.display(), y, x), 15);
    // Around a centre on a whole pixel, the only squared distances from 6 to 12 that occur are 8,
    // 9 and 10, with four, four and eight points. Together with the count of 16 below, this leaves
    // just one possible shape.
    const int squared = (x - 50) * (x - 50) + (y - 50) * (y - 50);
    EXPECT_TRUE(squared >= 6 && squared <= 12) << Pixel(x, y);
  }
  EXPECT_EQ(points.size(), 16u);
}

TEST(DisplayShapes, FillBoxTakesCornersInAnyOrderAndClips) {
  HeadlessRun run;
  Display& display = run.display();
  display.FillBox(5.0f, 5.0f, 3.0f, 7.0f, 2);
  Points expected;
  for (int y = 5; y <= 7; ++y) {
    for (int x = 3; x <= 5; ++x) expected.emplace_back(x, y);
  }
  EXPECT_EQ(NonZeroPixels(display), expected);

  display.FillBox(-50.0f, -50.0f, -10.0f, -10.0f, 2);
  display.FillBox(700.0f, 10.0f, 900.0f, 20.0f, 2);
  EXPECT_EQ(NonZeroPixels(display), expected);

  display.FillBox(638.0f, 478.0f, 700.0f, 500.0f, 3);
  EXPECT_EQ(At(display, 639, 479), 3);
  EXPECT_EQ(At(display, 638, 478), 3);
}

// The circle of radius 1 is centred on the first corner, so for a box reaching right and down it
// adds one pixel to the left and one above; its other two fall inside the box. A corner at x 0 or
// y 0 therefore loses part of the circle, while (1, 1) still fits completely.
TEST(DisplayShapes, BoxThenCircleIsExactlyTheTwoOperations) {
  // The direct path for a 3 x 3 box on the screen and every way out of it: an edge, a box
  // of another size or reaching back, the text colour and a colour out of range.
  struct Case {
    ScreenPoint corner, farCorner;
    std::int16_t colour;
  };
  const Case cases[] = {
      {{100, 50}, {102, 52}, 12},  {{1, 1}, {3, 3}, 4},       {{637, 477}, {639, 479}, 4}, {{0, 5}, {2, 7}, 8},
      {{5, 0}, {7, 2}, 8},         {{638, 5}, {640, 7}, 8},   {{5, 478}, {7, 480}, 8},     {{100, 50}, {101, 52}, 7},
      {{100, 50}, {103, 52}, 7},   {{100, 50}, {98, 48}, 7},  {{100, 50}, {102, 52}, -1},  {{100, 50}, {102, 52}, 300},
  };
  for (const Case& c : cases) {
    HeadlessRun fused, apart;
    fused.display().SetTextColour(9);
    apart.display().SetTextColour(9);
    fused.display().FillBoxThenCircle(c.corner, c.farCorner, c.colour);
    apart.display().FillBox(c.corner, c.farCorner, c.colour);
    apart.display().DrawCircle(c.corner, 1, c.colour);
    const std::string where = Pixel(c.corner.x, c.corner.y) + " to " + Pixel(c.farCorner.x, c.farCorner.y);
    EXPECT_EQ(NonZeroPixels(fused.display()), NonZeroPixels(apart.display())) << where << " colour " << c.colour;
    EXPECT_EQ(fused.display().Pixels(), apart.display().Pixels()) << where << " colour " << c.colour;
    EXPECT_EQ(fused.display().Work(), apart.display().Work()) << where;
  }
  // Below -1 the box is drawn and the circle fails, as it would alone.
  HeadlessRun run;
  // The box reduces -2 to its low 8 bits, 254, and draws 15; the circle refuses the same value.
  // (99, 50) belongs to the circle alone, so it has to stay 0.
  EXPECT_THROW(run.display().FillBoxThenCircle({100, 50}, {102, 52}, -2), FatalErrorSignal);
  EXPECT_EQ(At(run.display(), 101, 51), 15);
  EXPECT_EQ(At(run.display(), 99, 50), 0);
}

// At x 1 the exact y is 0.25, and that is already enough to move to row 1. The same rule applied
// from the other end would drop to row 0 at x 3, so the equal result shows that the order of the
// arguments does not choose the direction.
TEST(DisplayShapes, LineStepsOnceAQuarterPixelPast) {
  const Points expected = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  HeadlessRun forward;
  forward.display().DrawLine(0.0f, 0.0f, 4.0f, 1.0f, 5);
  EXPECT_EQ(NonZeroPixels(forward.display()), expected);
  HeadlessRun reversed;
  reversed.display().DrawLine(4.0f, 1.0f, 0.0f, 0.0f, 5);
  EXPECT_EQ(NonZeroPixels(reversed.display()), expected);
}

TEST(DisplayShapes, LinesDoNotDependOnWhichEndComesFirst) {
  const std::vector<std::array<float, 4>> lines = {
      {101, 295, 101, 298}, {102, 296, 101, 295}, {10, 10, 13, 30}, {10, 30, 13, 10},
      {0, 5, 40, 0},        {7, 7, 7, 7},         {-20, -5, 30, 700}, {600, 470, 700, 400}};
  for (const auto& line : lines) {
    HeadlessRun a;
    HeadlessRun b;
    a.display().DrawLine(line[0], line[1], line[2], line[3], 7);
    b.display().DrawLine(line[2], line[3], line[0], line[1], 7);
    EXPECT_EQ(NonZeroPixels(a.display()), NonZeroPixels(b.display()))
        << line[0] << "," << line[1] << " - " << line[2] << "," << line[3];
  }
}

TEST(DisplayShapes, SteepLineStepsInXTheSameWay) {
  HeadlessRun run;
  run.display().DrawLine(0.0f, 0.0f, 1.0f, 4.0f, 5);
  EXPECT_EQ(NonZeroPixels(run.display()), (Points{{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

// A text cell is 8 pixels wide and 16 high, so 28 spaces cover x 0 to 223 and y 0 to 15. Spaces
// paint colour 0 over the box instead of letting it show through.
TEST(DisplayText, PrintedSpacesBlankWholeCells) {
  HeadlessRun run;
  Display& display = run.display();
  display.FillBox(0.0f, 0.0f, 300.0f, 40.0f, 9);
  display.PrintLine(std::string(28, ' '));
  for (int y = 0; y <= 15; ++y) {
    for (int x = 0; x <= 223; ++x) ASSERT_EQ(At(display, x, y), 0) << Pixel(x, y);
  }
  EXPECT_EQ(At(display, 224, 0), 9);
  EXPECT_EQ(At(display, 0, 16), 9);
  EXPECT_EQ(display.TextRow(), 2);
  EXPECT_EQ(display.TextColumn(), 1);
}

TEST(DisplayText, LinesReadBackInTheTextColour) {
  HeadlessRun run;
  Display& display = run.display();
  display.PrintLine("Ar tikras menulis?(t/n)");
  display.SetTextColour(4);
  display.PrintLine("Palaukite...");
  EXPECT_EQ(TextOnRow(display, 1), "Ar tikras menulis?(t/n)");
  EXPECT_EQ(TextOnRow(display, 2), "Palaukite...");
  bool sawInk = false;
  for (int x = 0; x < 8 * 12; ++x) {
    for (int y = 16; y < 32; ++y) {
      const auto pixel = At(display, x, y);
      ASSERT_TRUE(pixel == 0 || pixel == 4) << Pixel(x, y);
      sawInk |= pixel == 4;
    }
  }
  EXPECT_TRUE(sawInk);
  display.SetTextCursor(1, 5);
  display.PrintLine("X");
  EXPECT_EQ(TextOnRow(display, 1), "Ar tXkras menulis?(t/n)");
}

// Ending the line on row 30 scrolls the screen by one row and leaves the cursor on row 30, so both
// lines move up and the last row is blank.
TEST(DisplayText, TextBelowTheLastRowScrollsUp) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetTextCursor(29, 1);
  display.PrintLine("first");
  display.PrintLine("second");
  EXPECT_EQ(display.TextRow(), 30);
  EXPECT_EQ(TextOnRow(display, 28), "first");
  EXPECT_EQ(TextOnRow(display, 29), "second");
  EXPECT_EQ(TextOnRow(display, 30), "");
}

// Wrapping waits for a character that needs the next row. Eighty characters fill row 1 and the end
// of the line alone moves to row 2; had the wrap come at once, the cursor would finish on row 3.
TEST(DisplayText, TextPastColumnEightyWrapsToTheNextRow) {
  struct Case {
    const char* name;
    std::int16_t row, column;
    std::string text;
    std::vector<std::pair<int, std::string>> rows;  // text row and what it reads
    std::int16_t rowAfter;
  };
  const std::vector<Case> cases = {
      {"exactly eighty", 1, 1, std::string(80, 'a'), {{1, std::string(80, 'a')}, {2, ""}}, 2},
      {"eighty-three", 1, 1, std::string(80, 'a') + "bcd", {{1, std::string(80, 'a')}, {2, "bcd"}}, 3},
      {"from column 79", 5, 79, "WXYZ", {{5, std::string(78, ' ') + "WX"}, {6, "YZ"}}, 7},
      // The wrap scrolls once and the end of the line once more.
      {"wrap on the last row scrolls", 30, 79, "WXYZ", {{28, std::string(78, ' ') + "WX"}, {29, "YZ"}, {30, ""}}, 30},
  };
  for (const Case& c : cases) {
    HeadlessRun run;
    Display& display = run.display();
    display.SetTextCursor(c.row, c.column);
    display.PrintLine(c.text);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(TextOnRow(display, row), text) << c.name << ", row " << row;
    EXPECT_EQ(display.TextRow(), c.rowAfter) << c.name;
    EXPECT_EQ(display.TextColumn(), 1) << c.name;
  }
}

TEST(DisplayPalette, EntryChangesRecolourWithoutRepainting) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPixel(std::int16_t{3}, std::int16_t{3}, std::int16_t{4});
  // 1513753 is 23 * 65536 + 25 * 256 + 25, and the lowest byte becomes the first component: {25,
  // 25, 23}. The stored pixel keeps its index 4.
  display.SetPaletteEntry(4, 1513753);
  EXPECT_EQ(display.CurrentPalette()[4], (PaletteEntry{25, 25, 23}));
  EXPECT_EQ(At(display, 3, 3), 4);
  display.SetPaletteEntry(3, -1);
  Palette expected = DEFAULT_PALETTE;
  expected[4] = {25, 25, 23};
  EXPECT_EQ(display.CurrentPalette(), expected);
}

TEST(DisplayModes, GraphicsModeResetsEverythingClearScreenKeepsPaletteAndColour) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPaletteEntry(2, 0x3F3F3F);
  display.SetTextColour(4);
  display.SetPixel(std::int16_t{9}, std::int16_t{9}, std::int16_t{1});
  display.SetTextCursor(7, 9);
  // Has to be checked before SetGraphicsMode, which puts the palette and text colour back to their
  // defaults and would hide whether clearing had kept them.
  display.ClearScreen();
  EXPECT_TRUE(NonZeroPixels(display).empty());
  EXPECT_EQ(display.TextRow(), 1);
  EXPECT_EQ(display.TextColumn(), 1);
  EXPECT_EQ(display.TextColour(), 4);
  EXPECT_EQ(display.CurrentPalette()[2], (PaletteEntry{63, 63, 63}));
  display.SetGraphicsMode();
  EXPECT_EQ(display.TextColour(), 15);
  EXPECT_EQ(display.CurrentPalette(), DEFAULT_PALETTE);
}

struct BadCall {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; BIG is usable inside
  // them because it is constexpr.
  void (*call)(Display&);
  const char* message;
};

TEST(DisplayFailures, BadArgumentsEndThroughFatalErrorWithTheirMessage) {
  // Beyond the signed 32-bit range, which ends just under 2.15e9. Singles inside that range are
  // cut to their low 16 bits instead of failing.
  constexpr float BIG = 3.0e9f;
  // Each palette component has 6 bits in its own byte, 0 to 63, so bit 6 and bit 22 are the first
  // ones past the lowest and the highest component.
  const std::vector<BadCall> calls = {
      {"palette attribute 16", [](Display& d) { d.SetPaletteEntry(16, 0); }, ILLEGAL_FUNCTION_CALL},
      {"palette attribute -1", [](Display& d) { d.SetPaletteEntry(-1, 0); }, ILLEGAL_FUNCTION_CALL},
      {"palette bit 6", [](Display& d) { d.SetPaletteEntry(1, 64); }, ILLEGAL_FUNCTION_CALL},
      {"palette bit 22", [](Display& d) { d.SetPaletteEntry(1, 1 << 22); }, ILLEGAL_FUNCTION_CALL},
      {"palette -2", [](Display& d) { d.SetPaletteEntry(1, -2); }, ILLEGAL_FUNCTION_CALL},
      {"cursor row 0", [](Display& d) { d.SetTextCursor(0, 1); }, ILLEGAL_FUNCTION_CALL},
      {"cursor row 31", [](Display& d) { d.SetTextCursor(31, 1); }, ILLEGAL_FUNCTION_CALL},
      {"cursor column 81", [](Display& d) { d.SetTextCursor(1, 81); }, ILLEGAL_FUNCTION_CALL},
      {"text colour 16", [](Display& d) { d.SetTextColour(16); }, ILLEGAL_FUNCTION_CALL},
      {"circle colour -2", [](Display& d) { d.DrawCircle(5, 5, 1, -2); }, ILLEGAL_FUNCTION_CALL},
      {"circle radius -1", [](Display& d) { d.DrawCircle(5, 5, -1, 1); }, ILLEGAL_FUNCTION_CALL},
      {"circle radius 32767.5", [](Display& d) { d.DrawCircle(5, 5, 32768.0f, 1); }, OVERFLOW_MESSAGE},
      {"circle radius NaN", [](Display& d) { d.DrawCircle(5, 5, std::numeric_limits<float>::quiet_NaN(), 1); }, OVERFLOW_MESSAGE},
      {"pixel x 3e9", [](Display& d) { d.SetPixel(BIG, 0.0f, std::int16_t{1}); }, OVERFLOW_MESSAGE},
      {"pixel y -3e9", [](Display& d) { (void)d.GetPixel(0.0f, -BIG); }, OVERFLOW_MESSAGE},
      {"line NaN", [](Display& d) { d.DrawLine(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1, 1); }, OVERFLOW_MESSAGE},
      {"box infinity", [](Display& d) { d.FillBox(0, 0, 1, std::numeric_limits<float>::infinity(), 1); }, OVERFLOW_MESSAGE},
  };
  for (const BadCall& bad : calls) {
    HeadlessRun run;
    try {
      bad.call(run.display());
      ADD_FAILURE() << bad.name << ": accepted";
    } catch (const FatalErrorSignal& failure) {
      EXPECT_STREQ(failure.message, bad.message) << bad.name;
    }
  }
}

TEST(DisplayFailures, LimitsThatAreStillAccepted) {
  HeadlessRun run;
  Display& display = run.display();
  display.SetPaletteEntry(15, 0x3F3F3F);
  display.SetTextCursor(30, 80);
  display.DrawCircle(5.0f, 5.0f, 32767.4f, -1);
  display.DrawCircle(5.0f, 5.0f, 0.0f, 3);
  // The largest single below 2^31 and the smallest 32-bit value, so both convert. Their low 16
  // bits are -128 and 0, which is off the screen, and (5, 5) keeps the 3 from the circle of radius
  // 0.
  display.SetPixel(2147483520.0f, -2147483648.0f, std::int16_t{1});
  EXPECT_EQ(At(display, 5, 5), 3);
}

TEST(Numbers, ToInt16OfASingleRoundsAndFailsAsInExtended) {
  // Ties to even at the edges of 16 bits, the last singles inside and outside, NaN.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 32767.4999f is stored as 32767.5, since singles this large are about 0.002 apart, and rounds
  // to 32768, which does not fit. nextafter supplies the real neighbours: just under 32767.5 still
  // fits, while just under -32768.5 no longer does.
  const float cases[] = {0.5f,     1.5f,     -0.5f,    -2.5f,    32767.0f, 32767.4999f, 32767.5f,
                         -32768.5f, std::nextafter(-32768.5f, -1e9f), std::nextafter(32767.5f, 0.0f),
                         1e9f,     -1e9f,    nan,      15.0f,    -1.0f};
  // Turns either result, the number or the failure message, into text so that both can be
  // compared. The auto parameter keeps the argument's type, and widening a single to long double
  // is exact, so both calls get the same value.
  auto outcome = [](auto value) -> std::string {
    try {
      return std::to_string(ToInt16(value, "test"));
    } catch (const FatalErrorSignal& failure) {
      return failure.message;
    }
  };
  for (const float value : cases) {
    EXPECT_EQ(outcome(value), outcome(static_cast<long double>(value))) << value;
  }
}
