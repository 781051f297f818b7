/*
 * Checks SmoothRegion, an averaging filter that works in place, against worked values, a plain
 * reference filter and counts of drawing work. A value is the eight neighbours plus twice the
 * centre, divided by the divisor and rounded half to even. Results go straight back to the screen
 * and feed the values after them, so the scan order, rightwards and then downwards, is part of the
 * result. Queued keys show where the filter polls: a key found there ends the run with
 * ProgramEnded. The last test covers ShowHintAndSmooth, which puts a text hint around the
 * smoothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "landscape/Smoothing.h"
#include "platform/Numbers.h"
#include "sky/Moon.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

// The filter read pixel by pixel, ten reads for every value, exactly as described.
void PlainSmoothRegion(Display& display, int xFirst, int xLast, int xStep, int yFirst, int yLast, int passes,
                       float divisor, bool writeRightNeighbour) {
  for (int pass = 1; pass <= passes; ++pass) {
    // Nothing is buffered: the left neighbour and the row above have already been rewritten in
    // this pass, while the right neighbour and the row below still hold the previous pass.
    // Changing the loop order would change the picture.
    for (int y = yFirst; y <= yLast; ++y) {
      for (int x = xFirst; x <= xLast; x += xStep) {
        // The weights add up to 10, so divisor 10 keeps a uniform colour and a larger one darkens
        // it. At gives -1 off the screen, and that -1 goes into the sum as it is.
        const int sum = At(display, x - 1, y) + At(display, x + 1, y) + At(display, x, y - 1) +
                        At(display, x, y + 1) + 2 * At(display, x, y) + At(display, x + 1, y + 1) +
                        At(display, x - 1, y + 1) + At(display, x + 1, y - 1) + At(display, x - 1, y - 1);
        const auto colour = static_cast<int>(RoundHalfEven(static_cast<long double>(sum) / divisor));
        Put(display, x, y, colour);
        // With step 2 this pixel is the left neighbour of the next value, so that value reads the
        // new colour twice over: here and in its own turn as part of the row above.
        if (writeRightNeighbour) Put(display, x + 1, y, colour);
      }
    }
  }
}

// One pass at step 1 without the right neighbour. The poll point has no effect on the picture in
// the tests that use this, as they queue no key.
void SmoothOnce(Services& services, std::int16_t xFirst, std::int16_t xLast, std::int16_t yFirst,
                std::int16_t yLast, float divisor) {
  SmoothRegion(services, {.xFirst = xFirst,
                          .xLast = xLast,
                          .xStep = 1,
                          .yFirst = yFirst,
                          .yLast = yLast,
                          .passes = 1,
                          .divisor = divisor,
                          .writeRightNeighbour = false,
                          .keyPoll = KeyPollPoint::AFTER_WRITE});
}

// Works on its own copy, so the shared constant passed in stays as it is.
SmoothingPasses PolledAt(SmoothingPasses smoothing, KeyPollPoint poll) {
  smoothing.keyPoll = poll;
  return smoothing;
}

}  // namespace

// Row 49 gets 10 / 10 = 1, then 11 / 10 twice, as the 1 just written on the left joins the sum. At
// (50, 50) the sum is 20 + 1 + 3 = 24, giving 2; at (51, 50) it is 2 + 1 + 1 = 4, giving 0.
TEST(SmoothRegion, SinglePixelSmearsRightwardsAndDownwardsInPlace) {
  HeadlessRun run;
  Put(run.display(), 50, 50, 10);
  SmoothOnce(run.services(), 10, 90, 10, 90, 10.0f);

  // The braces zero the grid, so any smear beyond the pixels set below fails the comparison.
  PixelGrid expected{};
  auto set = [&](int x, int y, std::uint8_t colour) { expected[y * SCREEN_WIDTH + x] = colour; };
  set(49, 49, 1), set(50, 49, 1), set(51, 49, 1);
  set(49, 50, 1), set(50, 50, 2), set(51, 50, 0);
  // Averaging from a copy would also give 1 at (51, 50) and 1 1 1 in row 51.
  EXPECT_TRUE(SamePicture(run.display().Pixels(), expected));
}

// Ten samples of 7 make 70, and 70 / 10 is 7 again, so neither the passes, the step nor the second
// write may shift the colour.
TEST(SmoothRegion, UniformAreaWithDivisorTenKeepsItsColour) {
  HeadlessRun run;
  FillScreen(run.display(), 7);
  SmoothRegion(run.services(), {.xFirst = 20,
                                .xLast = 60,
                                .xStep = 2,
                                .yFirst = 20,
                                .yLast = 60,
                                .passes = 3,
                                .divisor = 10.0f,
                                .writeRightNeighbour = true,
                                .keyPoll = KeyPollPoint::BEFORE_WRITE});
  PixelGrid expected;
  expected.fill(7);
  EXPECT_TRUE(SamePicture(run.display().Pixels(), expected));
}

// For 15 the first value is 150 / 11 = 13.6, so 14. One row down, with 13 on the left and three
// 14s above, the sum is 145 and 145 / 11 = 13.2 gives 13; further down it is 142, still 13. For 1,
// 10 / 11 rounds back to 1, so the darkest case does not fade.
TEST(SmoothRegion, DivisorElevenDarkensRowByRowAsTheRowAboveIsRead) {
  struct Case {
    std::int16_t colour;
    std::uint8_t firstRow;
    std::uint8_t laterRows;
  };
  for (const Case& c : std::vector<Case>{{15, 14, 13}, {10, 9, 9}, {6, 5, 5}, {1, 1, 1}}) {
    HeadlessRun run;
    FillScreen(run.display(), c.colour);
    SmoothOnce(run.services(), 430, 470, 80, 120, 11.0f);
    for (int y = 79; y <= 121; ++y) {
      for (int x = 429; x <= 471; ++x) {
        // The loops reach one pixel beyond the rectangle on each side to show that the border is
        // read but not written.
        const bool frame = x == 429 || x == 471 || y == 79 || y == 121;
        const int expected = frame ? c.colour : y == 80 ? c.firstRow : c.laterRows;
        ASSERT_EQ(At(run.display(), x, y), expected) << "uniform " << c.colour << " at " << Pixel(x, y);
      }
    }
  }
}

// Deep inside, 15 falls to 13, 11 and then 10 over the three passes. The frame is never written
// and stays 15, so it keeps lifting the values beside it, which is why the edges end brighter.
TEST(SmoothRegion, ThreePassesOverUniformFifteenLeaveTheFrameAlone) {
  HeadlessRun run;
  FillScreen(run.display(), 15);
  SmoothRegion(run.services(), MOON_SMOOTHING);
  for (int y = 79; y <= 121; ++y) {
    for (int x = 429; x <= 471; ++x) {
      const bool edgeColumn = x == 430 || x == 470;
      int expected = 0;
      if (x == 429 || x == 471 || y == 79 || y == 121) {
        expected = 15;
      } else if (y == 80) {
        // The corner touches five frame pixels and goes 14, 13, 13: its last sum is 75 + 26 + 13 +
        // 24 = 138, and 138 / 11 = 12.5 rounds up because it lies just above the half.
        expected = x == 430 ? 13 : 12;
      } else if (y == 81 || y == 120) {
        // Row 81 reads the brighter row 80 above it, and row 120 reads the frame below it.
        expected = edgeColumn ? 12 : 11;
      } else {
        expected = edgeColumn ? 11 : 10;
      }
      ASSERT_EQ(At(run.display(), x, y), expected) << Pixel(x, y);
    }
  }
}

// The region is a single pixel, so the sum is exactly 2 * centre + left. Sums 5 and 25 go down to
// 0 and 2, while 15 and 35 go up to 2 and 4; rounding halves upwards would fail on the first two.
TEST(SmoothRegion, HalvesRoundToEven) {
  // One pixel at (50, 50) with the centre counted twice and its left neighbour once.
  struct Case {
    std::int16_t centre;
    std::int16_t left;
    int expected;  // sum / 10
  };
  for (const Case& c : std::vector<Case>{{0, 5, 0}, {0, 15, 2}, {10, 5, 2}, {15, 5, 4}, {5, 5, 2}, {10, 15, 4}}) {
    HeadlessRun run;
    Put(run.display(), 50, 50, c.centre);
    Put(run.display(), 49, 50, c.left);
    SmoothOnce(run.services(), 50, 50, 50, 50, 10.0f);
    EXPECT_EQ(At(run.display(), 50, 50), c.expected)
        << "sum " << 2 * c.centre + c.left;
  }
}

TEST(SmoothRegion, SamplesOffTheScreenCountMinusOne) {
  struct Case {
    const char* name;
    std::int16_t fill;
    std::int16_t x;
    std::int16_t y;
    int expected;
  };
  const std::vector<Case> cases = {
      // 7 - 3 = 4 gives 0; reading the left column as 0 would give 1.
      {"left edge on 1", 1, 0, 100, 0},
      // Five samples off the screen: -5 / 10 is a tie and rounds to 0, not to -1 (15).
      {"corner on black", 0, 0, 0, 0},
      {"right edge on 1", 1, 639, 100, 0},
      {"bottom right corner on 3", 3, 639, 479, 1},  // 15 - 5; read as 0 it would be 15, giving 2
  };
  for (const Case& c : cases) {
    HeadlessRun run;
    FillScreen(run.display(), c.fill);
    // A region of one pixel keeps freshly written values out of the sum, leaving just the fill and
    // the off-screen samples.
    SmoothOnce(run.services(), c.x, c.x, c.y, c.y, 10.0f);
    EXPECT_EQ(At(run.display(), c.x, c.y), c.expected) << c.name;
  }
}

TEST(SmoothRegion, SameAsReadingEveryPixelOnARandomScreen) {
  // Each region twice: once on a screen whose backend is never due, where every row is
  // written at once, and once paced after every write, value by value.
  struct Case {
    std::int16_t xFirst, xLast, xStep, yFirst, yLast, passes;
    float divisor;
    bool writeRightNeighbour;
  };
  const std::vector<Case> cases = {
      {100, 290, 1, 200, 310, 2, 10.0f, false},
      {0, 640, 2, 295, 460, 3, 10.0f, true},
      {430, 470, 1, 80, 120, 3, 11.0f, false},
      {0, 639, 1, 0, 479, 1, 10.0f, false},
      // The last value off the screen, whose writes draw nothing, so the next row reads -1
      // above it; rows at the top and the bottom edge.
      {0, 640, 1, 0, 20, 2, 10.0f, false},
      {1, 639, 2, 470, 479, 2, 11.0f, true},
      {639, 640, 2, 0, 3, 3, 10.0f, true},
      // A small divisor makes values above 15, which the screen holds as 15.
      {300, 340, 1, 100, 140, 2, 1.0f, false},
      {300, 340, 2, 100, 140, 3, 3.0f, true},
      {7, 7, 1, 9, 9, 1, 10.0f, false},
  };
  // One source runs on through all the cases, so they start from different screens.
  RandomSource noise;
  for (const Case& c : cases) {
    HeadlessRun run;
    WorkWatchRun paced;
    HeadlessRun plain;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        // Drawn once and put on all three screens, so that a difference at the end can come only
        // from the smoothing.
        const int colour = static_cast<int>(noise.Next() * 16);
        Put(run.display(), x, y, colour);
        Put(paced.display(), x, y, colour);
        Put(plain.display(), x, y, colour);
      }
    }
    const SmoothingPasses smoothing = {.xFirst = c.xFirst,
                                       .xLast = c.xLast,
                                       .xStep = c.xStep,
                                       .yFirst = c.yFirst,
                                       .yLast = c.yLast,
                                       .passes = c.passes,
                                       .divisor = c.divisor,
                                       .writeRightNeighbour = c.writeRightNeighbour,
                                       .keyPoll = KeyPollPoint::AFTER_WRITE};
    // Filling the screen has already counted as work, so the count before smoothing is subtracted
    // later. Arming the paced backend resets its own counter to zero, with no key and no stop.
    const std::uint64_t workBefore = run.display().Work();
    paced.backend.Arm({});
    SmoothRegion(run.services(), smoothing);
    SmoothRegion(paced.services(), smoothing);
    PlainSmoothRegion(plain.display(), c.xFirst, c.xLast, c.xStep, c.yFirst, c.yLast, c.passes, c.divisor,
                      c.writeRightNeighbour);
    const std::string region = "x " + std::to_string(c.xFirst) + ".." + std::to_string(c.xLast) + " step " +
                               std::to_string(c.xStep) + ", y " + std::to_string(c.yFirst) + ".." +
                               std::to_string(c.yLast);
    EXPECT_TRUE(SamePicture(run.display().Pixels(), plain.display().Pixels())) << region << ", at once";
    EXPECT_TRUE(SamePicture(paced.display().Pixels(), plain.display().Pixels())) << region << ", value by value";
    // The division drops the part step at the end: x 639..640 by 2 is 1 / 2 + 1 = 1 value. With 4
    // rows, 3 passes and two writes per value that makes 24. Writes off the screen count as work
    // although they draw nothing.
    const std::uint64_t writes = static_cast<std::uint64_t>(c.passes) * (c.yLast - c.yFirst + 1) *
                                 ((c.xLast - c.xFirst) / c.xStep + 1) * (c.writeRightNeighbour ? 2 : 1);
    EXPECT_EQ(run.display().Work() - workBefore, writes) << region;
    EXPECT_EQ(paced.backend.Work(), writes) << region;
  }
}

TEST(SmoothRegion, TakesOnlyTheRectanglesThePictureHas) {
  // Any other form would need samples the serial step does not keep: a value written just
  // before that is not the left neighbour, or one written nowhere.
  const SmoothingPasses taken = {.xFirst = 100,
                                 .xLast = 200,
                                 .xStep = 1,
                                 .yFirst = 100,
                                 .yLast = 200,
                                 .passes = 1,
                                 .divisor = 10.0f,
                                 .writeRightNeighbour = false,
                                 .keyPoll = KeyPollPoint::AFTER_WRITE};
  struct Case {
    const char* name;
    SmoothingPasses smoothing;
  };
  // Copies the accepted form and changes one field, so a refusal can be blamed on that field
  // alone.
  auto with = [&](auto change) {
    SmoothingPasses smoothing = taken;
    change(smoothing);
    return smoothing;
  };
  const std::vector<Case> cases = {
      {"step 1 with the right neighbour", with([](auto& s) { s.writeRightNeighbour = true; })},
      {"step 2 without it", with([](auto& s) { s.xStep = 2; })},
      {"step 3", with([](auto& s) { s.xStep = 3; })},
      {"step 0", with([](auto& s) { s.xStep = 0; })},
      {"left of the screen", with([](auto& s) { s.xFirst = -1; })},
      {"two past its right", with([](auto& s) { s.xLast = 641; })},
      {"above it", with([](auto& s) { s.yFirst = -1; })},
      {"below it", with([](auto& s) { s.yLast = 480; })},
      {"no columns", with([](auto& s) { s.xLast = 99; })},
      {"no rows", with([](auto& s) { s.yLast = 99; })},
  };
  for (const Case& c : cases) {
    HeadlessRun run;
    FillScreen(run.display(), 7);
    const PixelGrid before = run.display().Pixels();
    EXPECT_THROW(SmoothRegion(run.services(), c.smoothing), FatalErrorSignal) << c.name;
    // The refusal has to come before the first write; a region checked while drawing would leave a
    // partly smoothed screen.
    EXPECT_EQ(run.display().Pixels(), before) << c.name;
  }
  // The unchanged form must pass, or the refusals above would prove nothing.
  HeadlessRun run;
  EXPECT_NO_THROW(SmoothRegion(run.services(), taken));
}

TEST(SmoothRegion, RightNeighbourGetsTheSameValueAndOffScreenWritesDrawNothing) {
  HeadlessRun run;
  FillScreen(run.display(), 9);
  // A black band between rows of 9 gives values that are not uniform: at (630, 10) the three 9s
  // above make 27 / 10, so 3.
  run.display().FillBox(0, 10, 639, 12, 0);
  // The last value is at x 640 and its neighbour at 641, both off the screen.
  SmoothRegion(run.services(), {.xFirst = 630,
                                .xLast = 640,
                                .xStep = 2,
                                .yFirst = 10,
                                .yLast = 12,
                                .passes = 1,
                                .divisor = 10.0f,
                                .writeRightNeighbour = true,
                                .keyPoll = KeyPollPoint::AFTER_WRITE});
  for (int y = 10; y <= 12; ++y) {
    for (int x = 630; x <= 638; x += 2) {
      EXPECT_EQ(At(run.display(), x, y), At(run.display(), x + 1, y)) << Pixel(x, y);
    }
  }
  // The pixel left of the rectangle is read but must keep its black.
  EXPECT_EQ(At(run.display(), 629, 11), 0);
}

// The two black pixels leave the first sum at 100 - 20 = 80, so the first value is 8 and stands
// out from the untouched 10s. That shows how many writes came before the poll: none, one, or both
// of a pair.
TEST(SmoothRegion, KeyWaitingBeforeTheFirstValue) {
  struct Case {
    const char* name;
    KeyPollPoint poll;
    bool rightNeighbour;
    std::vector<int> writtenRow;  // x 100..103 of row 100 when the program ends
  };
  const std::vector<Case> cases = {
      {"before write", KeyPollPoint::BEFORE_WRITE, false, {10, 10, 10, 10}},
      {"after write", KeyPollPoint::AFTER_WRITE, false, {8, 10, 10, 10}},
      {"after both writes", KeyPollPoint::AFTER_WRITE, true, {8, 8, 10, 10}},
  };
  for (const Case& c : cases) {
    HeadlessRun run;
    FillScreen(run.display(), 10);
    Put(run.display(), 99, 100, 0);
    Put(run.display(), 99, 99, 0);
    run.keyboard().Queue().Push(KeyString::Extended(72));
    EXPECT_THROW(SmoothRegion(run.services(), {.xFirst = 100,
                                               .xLast = 200,
                                               .xStep = static_cast<std::int16_t>(c.rightNeighbour ? 2 : 1),
                                               .yFirst = 100,
                                               .yLast = 200,
                                               .passes = 2,
                                               .divisor = 10.0f,
                                               .writeRightNeighbour = c.rightNeighbour,
                                               .keyPoll = c.poll}),
                 ProgramEnded)
        << c.name;
    std::vector<int> row;
    for (std::int16_t x = 100; x <= 103; ++x) row.push_back(At(run.display(), x, 100));
    EXPECT_EQ(row, c.writtenRow) << c.name;
    // The poll takes the key out of the queue as it ends the program.
    EXPECT_TRUE(run.keyboard().Queue().Empty()) << c.name;
  }
}

TEST(SmoothRegion, KeyTypedDuringAWriteIsSeenByTheVeryNextPoll) {
  // 41 x 41 values a pass; the key comes with the write of value `keyAt` of the first pass.
  for (const KeyPollPoint poll : {KeyPollPoint::BEFORE_WRITE, KeyPollPoint::AFTER_WRITE}) {
    // These are the first two values, the second value of the second row (41 + 2), and the last
    // value of the first pass (41 * 41). After the last one, a poll before writing comes in the
    // next pass.
    for (const std::uint64_t keyAt : {1u, 2u, 43u, 1681u}) {
      WorkWatchRun run;
      FillScreen(run.display(), 15);
      // Armed after the fill, so that unit 1 is the first write of the smoothing.
      run.backend.Arm(keyAt);
      EXPECT_THROW(SmoothRegion(run.services(), PolledAt(MOON_SMOOTHING, poll)), ProgramEnded) << keyAt;
      // No further write may happen once the key is queued, wherever the poll stands.
      EXPECT_EQ(run.backend.Work(), keyAt);
      if (keyAt == 43) {
        // Write 43 lands on (431, 81): 145 / 11 gives 13. Its right neighbour still has the fill
        // colour.
        EXPECT_EQ(At(run.display(), 431, 81), 13);
        EXPECT_EQ(At(run.display(), 432, 81), 15);
      }
    }
  }
}

// Write 5043 is the last one. Polling before writes leaves no poll after it, so the smoothing
// returns normally and the key stays queued for whoever reads next; polling after writes finds it
// and ends the program.
TEST(SmoothRegion, KeyWithTheLastWriteIsSeenOnlyAfterIt) {
  struct Case {
    KeyPollPoint poll;
    bool ends;
  };
  for (const Case& c : {Case{KeyPollPoint::BEFORE_WRITE, false}, Case{KeyPollPoint::AFTER_WRITE, true}}) {
    WorkWatchRun run;
    run.backend.Arm(3u * 41u * 41u);
    bool ended = false;
    try {
      SmoothRegion(run.services(), PolledAt(MOON_SMOOTHING, c.poll));
    } catch (const ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(run.program->services.keyboard.Queue().Empty(), c.ends);
  }
}

// Three passes of 166 rows and 321 pairs make 319716 writes. 321 values fit x 0..640 by 2, so the
// pair beyond the right edge is counted as well.
TEST(SmoothRegion, WritesEveryPairOfTheGroundRectangleInEachPass) {
  WorkWatchRun run;
  run.backend.Arm({});
  SmoothRegion(run.services(), GROUND_SMOOTHING);
  EXPECT_EQ(run.backend.Work(), 3u * 166u * 321u * 2u);
}

TEST(ShowHintAndSmooth, ShowsTheHintWhileSmoothingAndBlanksItAfter) {
  {
    // A key queued beforehand stops the smoothing at a poll, which freezes the screen while the
    // hint is up.
    HeadlessRun stopped;
    stopped.display().PrintLine("Palaukite...");
    stopped.keyboard().Queue().Push(KeyString::Character(' '));
    EXPECT_THROW(ShowHintAndSmooth(stopped.services()), ProgramEnded);
    EXPECT_EQ(TextOnRow(stopped.display(), 1), "'z'-ugnis, 'x'-tirsti dumai");
  }
  HeadlessRun run;
  run.display().PrintLine("Palaukite...");
  // One pixel lies inside the smoothed rectangle and one just past its right edge, to tell reading
  // from writing.
  Put(run.display(), 150, 250, 10);
  Put(run.display(), 291, 250, 10);
  ShowHintAndSmooth(run.services());
  EXPECT_EQ(TextOnRow(run.display(), 1), "");
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    // Checks the pixels themselves over 28 cells, one more than the hint's 27 characters, so
    // leftovers that do not read as text are caught too.
    for (int x = 0; x < 28 * CELL_WIDTH; ++x) ASSERT_EQ(At(run.display(), x, y), 0) << Pixel(x, y);
  }
  // Showing and blanking the hint on row 1 must leave the text position where the first line put
  // it.
  EXPECT_EQ(run.display().TextRow(), 2);
  EXPECT_NE(At(run.display(), 150, 250), 10);
  // The column after the rectangle is read (it brightens x 290) but never written.
  EXPECT_NE(At(run.display(), 290, 250), 0);
  EXPECT_EQ(At(run.display(), 291, 250), 10);
}
