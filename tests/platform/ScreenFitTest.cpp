#include <gtest/gtest.h>

#include "platform/ScreenFit.h"

namespace {

struct FitCase {
  int width, height;
  ScaleMode mode;
  ScreenFit expected;  // whole factor, x, y, width, height
};

// Whole where it fills 85 % of the limiting dimension, otherwise filled by the next
// whole factor above; never larger than the output, always centred.
const FitCase CASES[] = {
    {1920, 1080, ScaleMode::Automatic, {2, 320, 60, 1280, 960}},  // 89 % of the height
    {2560, 1440, ScaleMode::Automatic, {3, 320, 0, 1920, 1440}},
    {3840, 2160, ScaleMode::Automatic, {4, 640, 120, 2560, 1920}},
    {1280, 1024, ScaleMode::Automatic, {2, 0, 32, 1280, 960}},  // width limits, filled exactly
    {640, 480, ScaleMode::Automatic, {1, 0, 0, 640, 480}},
    {1366, 768, ScaleMode::Automatic, {2, 171, 0, 1024, 768}},  // 1 would fill 62.5 %
    {1280, 720, ScaleMode::Automatic, {2, 160, 0, 960, 720}},
    {1600, 900, ScaleMode::Automatic, {2, 200, 0, 1200, 900}},
    {800, 600, ScaleMode::Automatic, {2, 0, 0, 800, 600}},        // 1 fills 80 %
    {1080, 1920, ScaleMode::Automatic, {2, 0, 555, 1080, 810}},   // portrait: the width limits
    {1920, 1129, ScaleMode::Automatic, {2, 320, 84, 1280, 960}},  // 2 fills 85.03 % of the height
    {1920, 1130, ScaleMode::Automatic, {3, 207, 0, 1506, 1130}},  // 84.96 %: filled, 1506.67 wide
    {1536, 1080, ScaleMode::Automatic, {2, 128, 60, 1280, 960}},  // the height limits
    {1920, 1080, ScaleMode::Fill, {3, 240, 0, 1440, 1080}},
    {2560, 1440, ScaleMode::Fill, {3, 320, 0, 1920, 1440}},  // whole and filled agree
    {1366, 768, ScaleMode::Whole, {1, 363, 144, 640, 480}},
    // Smaller than the picture: all of it, scaled down, whatever the mode.
    {400, 300, ScaleMode::Automatic, {1, 0, 0, 400, 300}},
    {400, 300, ScaleMode::Whole, {1, 0, 0, 400, 300}},
    {500, 300, ScaleMode::Fill, {1, 50, 0, 400, 300}},
    {639, 480, ScaleMode::Automatic, {1, 0, 0, 639, 479}},
    {1, 1, ScaleMode::Automatic, {1, 0, 0, 1, 1}},
};

TEST(ScreenFit, FollowsTheRuleAtEverySize) {
  for (const FitCase& c : CASES) {
    const ScreenFit fit = FitScreen(c.width, c.height, c.mode);
    EXPECT_EQ(fit, c.expected) << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << ": got "
                               << fit.wholeFactor << " at " << fit.x << "," << fit.y << " " << fit.width << "x"
                               << fit.height;
  }
}

TEST(ScreenFit, WholeOnlyWhereEachPixelIsASquareOfTheFactor) {
  EXPECT_TRUE(FitScreen(1920, 1080, ScaleMode::Automatic).Whole());
  EXPECT_TRUE(FitScreen(2560, 1440, ScaleMode::Fill).Whole());
  EXPECT_FALSE(FitScreen(1366, 768, ScaleMode::Automatic).Whole());
  EXPECT_FALSE(FitScreen(400, 300, ScaleMode::Whole).Whole());
}

TEST(ScreenFit, ModesAreNamedAsOnTheCommandLine) {
  EXPECT_EQ(ScaleModeNamed("whole"), ScaleMode::Whole);
  EXPECT_EQ(ScaleModeNamed("fill"), ScaleMode::Fill);
  EXPECT_EQ(ScaleModeNamed("Fill"), std::nullopt);
  EXPECT_EQ(ScaleModeNamed(""), std::nullopt);
  EXPECT_EQ(ScaleModeNamed("auto"), std::nullopt);
}

}  // namespace
