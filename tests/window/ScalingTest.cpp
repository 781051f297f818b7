#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/Scaling.h"

TEST(Scaling, LargestWholeFactorThatFits) {
  auto whole = [](int width, int height) { return FitScreen(width, height, ScaleMode::Whole).wholeFactor; };
  EXPECT_EQ(whole(1280, 1024), 2);
  EXPECT_EQ(whole(1920, 1080), 2);
  EXPECT_EQ(whole(3840, 2160), 4);
  EXPECT_EQ(whole(1279, 960), 1);
  EXPECT_EQ(whole(320, 200), 1);
}

// A target of `fit`'s size drawn whole from `pixels`.
std::vector<std::uint32_t> Drawn(const PixelGrid& pixels, const DeviceColours& colours, const ScreenFit& fit) {
  std::vector<std::uint32_t> target(static_cast<std::size_t>(fit.width) * fit.height, 0);
  PictureScaler(fit).Write(pixels, colours, {0, 0, fit.width, fit.height}, target.data(), fit.width * 4);
  return target;
}

TEST(Scaling, EachPixelBecomesASolidSquareAtAWholeFactor) {
  PixelGrid pixels{};
  pixels[1 * SCREEN_WIDTH + 2] = 15;
  pixels[1 * SCREEN_WIDTH + 3] = 4;
  pixels[479 * SCREEN_WIDTH + 639] = 9;
  const DeviceColours colours = ToDeviceColours(DEFAULT_PALETTE);
  const ScreenFit fit = FitScreen(1920, 1080, ScaleMode::Automatic);
  ASSERT_EQ(fit.wholeFactor, 2);
  const std::vector<std::uint32_t> target = Drawn(pixels, colours, fit);
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const int attribute = pixels[(y / 2) * SCREEN_WIDTH + x / 2];
      ASSERT_EQ(target[y * fit.width + x], colours[attribute]) << "device pixel (" << x << ", " << y << ")";
    }
  }
}

// Filling at 1.6, 1.5 or 0.625 times: a lone white pixel on black, at every column of
// a row, gives the same amount of light wherever it stands (every pixel keeps the same
// size), all of it within the pixel's reach; enlarged, it is a run no longer than its
// width needs with at most one blended pixel on each side.
TEST(Scaling, FilledPixelsKeepOneSizeAndSoftenOnlyTheirEdges) {
  const DeviceColours colours = ToDeviceColours(DEFAULT_PALETTE);
  for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1280, 720}, std::pair{400, 300}}) {
    const ScreenFit fit = FitScreen(width, height, ScaleMode::Automatic);
    ASSERT_FALSE(fit.Whole());
    const double scale = static_cast<double>(fit.width) / SCREEN_WIDTH;
    const PictureScaler scaler(fit);
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      PixelGrid pixels{};
      pixels[200 * SCREEN_WIDTH + x] = 15;
      const TargetArea reach = scaler.Reach({x, 200, x, 200});
      // Only the rows around the pixel, whole: the rest of the picture is black anyway.
      const int firstRow = std::max(reach.y - 2, 0);
      const int lastRow = std::min(reach.y + reach.height + 1, fit.height - 1);
      std::vector<std::uint32_t> target(static_cast<std::size_t>(fit.width) * fit.height, 0);
      scaler.Write(pixels, colours, {0, firstRow, fit.width, lastRow - firstRow + 1}, target.data(), fit.width * 4);
      const std::string where = std::to_string(width) + "x" + std::to_string(height) + " column " + std::to_string(x);
      double light = 0;
      for (int v = 0; v < fit.height; ++v) {
        int lit = 0, partial = 0;
        std::uint32_t brightest = 0;
        for (int u = 0; u < fit.width; ++u) {
          const std::uint32_t blue = target[v * fit.width + u] & 0xFF;
          if (blue == 0) continue;
          ASSERT_TRUE(u >= reach.x && u < reach.x + reach.width && v >= reach.y && v < reach.y + reach.height)
              << where << ": light outside the reach at (" << u << ", " << v << ")";
          light += blue / 255.0;
          ++lit;
          if (blue != 255) ++partial;
          brightest = std::max(brightest, blue);
        }
        if (scale > 1) {
          EXPECT_LE(lit, static_cast<int>(std::ceil(scale)) + 1) << where;
          // A row the pixel covers only in part is an edge itself, blended through.
          if (brightest == 255) {
            EXPECT_LE(partial, 2) << where;
          }
        }
      }
      EXPECT_NEAR(light, scale * scale, 0.03) << where;
    }
  }
}

// One blended edge pixel worked out by hand: target column 1 covers picture columns 0
// and 1 in the share of the two scales' lengths, and every channel is the weighted mean
// rounded to the nearest, ties to even.
TEST(Scaling, ABlendedEdgePixelIsTheRoundedWeightedMean) {
  Palette palette = DEFAULT_PALETTE;
  palette[4] = {25, 25, 23};  // shown as 101, 101, 93
  const DeviceColours colours = ToDeviceColours(palette);
  struct Case {
    int width, height;
    int left, right;  // the attributes of picture pixels (0, 0) and (1, 0)
    std::uint32_t expected;
  };
  const Case cases[] = {
      // At 1.6: 3/5 of colour 4 and 2/5 of white, 162.6 and 157.8, round up.
      {1366, 768, 4, 15, 0xFFA3A39Eu},
      // At 1.5: half of colour 4 and half of black, 50.5 and 46.5, ties to the even 50 and 46.
      {1280, 720, 4, 0, 0xFF32322Eu},
  };
  for (const Case& c : cases) {
    PixelGrid pixels{};
    pixels[0] = static_cast<std::uint8_t>(c.left);
    pixels[1] = static_cast<std::uint8_t>(c.right);
    const ScreenFit fit = FitScreen(c.width, c.height, ScaleMode::Automatic);
    ASSERT_FALSE(fit.Whole());
    const std::vector<std::uint32_t> target = Drawn(pixels, colours, fit);
    EXPECT_EQ(target[1], c.expected) << std::hex << c.width << "x" << c.height << ": 0x" << target[1];
  }
}

TEST(Scaling, ReachCoversEveryTargetPixelAnAreaChanges) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{400, 300}}) {
    const ScreenFit fit = FitScreen(width, height, ScaleMode::Automatic);
    const PictureScaler scaler(fit);
    const DeviceColours colours = ToDeviceColours(DEFAULT_PALETTE);
    PixelGrid before{};
    PixelGrid after{};
    const ScreenArea area{101, 37, 103, 40};
    for (int y = area.firstY; y <= area.lastY; ++y)
      for (int x = area.firstX; x <= area.lastX; ++x) after[y * SCREEN_WIDTH + x] = 12;
    const std::vector<std::uint32_t> old = Drawn(before, colours, fit);
    const std::vector<std::uint32_t> now = Drawn(after, colours, fit);
    const TargetArea reach = scaler.Reach(area);
    for (int v = 0; v < fit.height; ++v) {
      for (int u = 0; u < fit.width; ++u) {
        const bool inside = u >= reach.x && u < reach.x + reach.width && v >= reach.y && v < reach.y + reach.height;
        if (!inside) {
          ASSERT_EQ(old[v * fit.width + u], now[v * fit.width + u])
              << width << "x" << height << ": target pixel (" << u << ", " << v << ") changed outside the reach";
        }
      }
    }
    // And the reach is tight: its border rows and columns do change.
    EXPECT_NE(old[reach.y * fit.width + reach.x + reach.width / 2],
              now[reach.y * fit.width + reach.x + reach.width / 2]);
    EXPECT_NE(old[(reach.y + reach.height / 2) * fit.width + reach.x],
              now[(reach.y + reach.height / 2) * fit.width + reach.x]);
    EXPECT_NE(old[(reach.y + reach.height - 1) * fit.width + reach.x + reach.width - 1],
              now[(reach.y + reach.height - 1) * fit.width + reach.x + reach.width - 1]);
  }
  EXPECT_EQ(PictureScaler(FitScreen(1280, 960, ScaleMode::Automatic)).Reach({}), (TargetArea{}));
}
