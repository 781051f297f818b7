#include "platform/linux/Scaling.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Scaling, LargestWholeFactorThatFits) {
  EXPECT_EQ(WholeScale(1280, 1024), 2);
  EXPECT_EQ(WholeScale(1920, 1080), 2);
  EXPECT_EQ(WholeScale(3840, 2160), 4);
  EXPECT_EQ(WholeScale(1279, 960), 1);
  EXPECT_EQ(WholeScale(320, 200), 1);
}

TEST(Scaling, SixBitComponentsAreShownAsEightBits) {
  Palette palette = DEFAULT_PALETTE;
  palette[4] = {25, 25, 23};
  const DeviceColours colours = ToDeviceColours(palette);
  EXPECT_EQ(colours[0], 0xFF000000u);
  EXPECT_EQ(colours[15], 0xFFFFFFFFu);
  EXPECT_EQ(colours[6], 0xFFAA5500u);  // 42 -> 170, 21 -> 85
  EXPECT_EQ(colours[4], 0xFF65655Du);  // 25 -> 101, 23 -> 93
}

TEST(Scaling, ChangedAreaBoundsEveryDifference) {
  PixelGrid shown{};
  PixelGrid now{};
  EXPECT_TRUE(ChangedArea(now, shown).Empty());
  now[10 * SCREEN_WIDTH + 300] = 4;
  now[12 * SCREEN_WIDTH + 5] = 7;
  now[479 * SCREEN_WIDTH + 639] = 1;
  EXPECT_EQ(ChangedArea(now, shown), (ScreenArea{5, 10, 639, 479}));
}

TEST(Scaling, EachPixelBecomesASolidSquareAtItsPlace) {
  PixelGrid pixels{};
  pixels[1 * SCREEN_WIDTH + 2] = 15;
  pixels[1 * SCREEN_WIDTH + 3] = 4;
  const DeviceColours colours = ToDeviceColours(DEFAULT_PALETTE);
  constexpr int scale = 3;
  const ScreenArea area{2, 1, 3, 2};
  const int width = 2 * scale;
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * 2 * scale, 0);
  WriteScaled(pixels, colours, scale, area, target.data(), width * 4);
  for (int y = 0; y < 2 * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      const int attribute = pixels[(1 + y / scale) * SCREEN_WIDTH + 2 + x / scale];
      ASSERT_EQ(target[y * width + x], colours[attribute]) << "device pixel (" << x << ", " << y << ")";
    }
  }
}
