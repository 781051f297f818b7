/*
 * Checks how a picture becomes what is shown: six-bit palette components turn into packed 32-bit
 * colours, and two pixel grids are compared to find what changed. The comparisons take the new
 * grid first and the shown one second. Their bounds are inclusive, so one changed pixel gives an
 * area whose left equals its right. The row-by-row form also reports the columns of a changed row
 * through a callback, besides returning the bounds of the whole change.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ShownScreen.h"

TEST(ShownScreen, SixBitComponentsAreShownAsEightBits) {
  Palette palette = DEFAULT_PALETTE;
  palette[4] = {25, 25, 23};
  const DeviceColours colours = ToDeviceColours(palette);
  // The top byte is FF even for black; red, green and blue follow it downwards.
  EXPECT_EQ(colours[0], 0xFF000000u);
  EXPECT_EQ(colours[15], 0xFFFFFFFFu);
  EXPECT_EQ(colours[6], 0xFFAA5500u);  // 42 -> 170, 21 -> 85
  EXPECT_EQ(colours[4], 0xFF65655Du);  // 25 -> 101, 23 -> 93
  EXPECT_EQ(RedOf(colours[4]), 101);
  EXPECT_EQ(GreenOf(colours[4]), 101);
  EXPECT_EQ(BlueOf(colours[4]), 93);
}

TEST(ShownScreen, SixBitComponentsRoundToTheNearestEightBitOne) {
  // v * 255 / 63 has the fractions k / 21: halves never occur, and truncating would show
  // every component whose fraction is above one half a step too dark.
  struct Case {
    std::uint8_t sixBit, eightBit;
  };
  const Case cases[] = {
      {1, 4},   {23, 93}, {25, 101},             // 4.05, 93.10, 101.19: down
      {11, 45}, {15, 61}, {32, 130}, {62, 251},  // 44.52, 60.71, 129.52, 250.95: up
  };
  for (const Case& c : cases) {
    Palette palette{};
    palette[9] = {c.sixBit, 0, c.sixBit};
    const DeviceColour shown = ToDeviceColours(palette)[9];
    EXPECT_EQ(RedOf(shown), c.eightBit) << int{c.sixBit};
    EXPECT_EQ(BlueOf(shown), c.eightBit) << int{c.sixBit};
  }
}

TEST(ShownScreen, ChangedAreaBoundsEveryDifference) {
  PixelGrid shown{};
  PixelGrid now{};
  EXPECT_TRUE(ChangedArea(now, shown).Empty());
  EXPECT_EQ(ChangedArea(now, shown).Width(), 0);
  now[10 * SCREEN_WIDTH + 300] = 4;
  now[12 * SCREEN_WIDTH + 5] = 7;
  now[479 * SCREEN_WIDTH + 639] = 1;
  // The edges come from different pixels: top from row 10, left from row 12, right and bottom from
  // the last pixel.
  EXPECT_EQ(ChangedArea(now, shown), (ScreenArea{5, 10, 639, 479}));
  // Differences at the very edges of a row and inside one eight-pixel word.
  const struct { int x, y; } singles[] = {{0, 0}, {7, 3}, {8, 3}, {633, 200}, {639, 479}};
  for (const auto& single : singles) {
    PixelGrid one{};
    one[single.y * SCREEN_WIDTH + single.x] = 15;
    EXPECT_EQ(ChangedArea(one, shown), (ScreenArea{single.x, single.y, single.x, single.y}))
        << single.x << ", " << single.y;
  }
}

TEST(ShownScreen, EachChangedRowIsToldItsOwnColumns) {
  PixelGrid shown{};
  PixelGrid now{};
  now[10 * SCREEN_WIDTH + 300] = 4;
  // Columns 300 and 309 lie in neighbouring eight-pixel words (296..303 and 304..311), so the
  // row's range has to join them, unchanged columns between included.
  now[10 * SCREEN_WIDTH + 309] = 4;
  now[12 * SCREEN_WIDTH + 5] = 7;
  std::vector<std::pair<int, RowChange>> told;
  const ScreenArea area =
      ChangedAreaByRow(now, shown, [&told](int y, RowChange change) { told.emplace_back(y, change); });
  EXPECT_EQ(area, (ScreenArea{5, 10, 309, 12}));
  // Row 11 lies inside the area but is unchanged, so the callback gets two rows, not three.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].first, 10);
  EXPECT_EQ(told[0].second.first, 300);
  EXPECT_EQ(told[0].second.last, 309);
  EXPECT_EQ(told[1].first, 12);
  EXPECT_EQ(told[1].second.first, 5);
  EXPECT_EQ(told[1].second.last, 5);
  EXPECT_TRUE(ChangedColumns(now, shown, 11).Empty());
}
