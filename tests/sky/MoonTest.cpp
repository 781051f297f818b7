/*
 * Checks the picture, the work count and the random draws that DrawMoon leaves on a headless
 * screen. Some tests stop the drawing partway, by a work limit or by a key, and look at what is
 * there so far; the others let it finish. The disc is painted completely before the softening
 * starts, so a point within the softening is counted from DISC_SETTINGS.
 */
#include <gtest/gtest.h>

#include "sky/Moon.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

// 150 times the 378 settings of the first ring. Pixels are set repeatedly, so this is far more
// than the number of pixels painted.
constexpr std::uint64_t DISC_SETTINGS = 56700;

}  // namespace

TEST(Moon, FirstStepFromTheInitialRandomState) {
  WorkWatchRun run;
  run.backend.Arm({}, 6);
  EXPECT_THROW(DrawMoon(run.services(), false), WorkLimitReached);
  // In order: (450, 101) 15, (451, 100) 14, (450, 101) 15, (450, 100) 7, (451, 101) 15,
  // (450, 100) 7.
  PixelGrid expected{};
  // Six settings leave four pixels, since (450, 101) and (450, 100) are each set twice.
  expected[101 * SCREEN_WIDTH + 450] = 15;
  expected[100 * SCREEN_WIDTH + 451] = 14;
  expected[100 * SCREEN_WIDTH + 450] = 7;
  expected[101 * SCREEN_WIDTH + 451] = 15;
  EXPECT_TRUE(SamePicture(run.display().Pixels(), expected));
  // Each setting takes two random numbers, so 6 settings make 12 draws.
  EXPECT_EQ(run.random().Draws(), 12u);
}

TEST(Moon, DiscIsFiftySixThousandSevenHundredSettingsAroundTheCentre) {
  WorkWatchRun run;
  // The disc never paints 9, so untouched pixels can be told from painted ones.
  FillScreen(run.display(), 9);
  run.backend.Arm({});
  DrawMoon(run.services(), false);
  EXPECT_EQ(run.backend.Work(), DISC_SETTINGS);
  EXPECT_EQ(run.random().Draws(), 2 * DISC_SETTINGS);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int colour = At(run.display(), x, y);
      const int dx = x - 450;
      const int dy = y - 100;
      // Squared distances above 289 must be untouched and those below 196 painted; the band
      // between may hold either.
      if (dx * dx + dy * dy > 17 * 17) {
        ASSERT_EQ(colour, 9) << Pixel(x, y);
      } else if (dx * dx + dy * dy < 14 * 14) {
        ASSERT_TRUE(colour == 7 || colour == 14 || colour == 15) << Pixel(x, y);
      }
    }
  }
}

TEST(Moon, SofteningOnlyWhenAsked) {
  HeadlessRun plain;
  DrawMoon(plain.services(), false);
  for (const bool smooth : {false, true}) {
    HeadlessRun run;
    if (smooth) {
      DrawMoon(run.services(), smooth);
      EXPECT_FALSE(SamePicture(run.display().Pixels(), plain.display().Pixels()));
      // Full 15 in the disc's middle is worth at most 14 after one pass.
      EXPECT_LE(At(run.display(), 450, 100), 14);
    } else {
      // A poll would take this key and end the program, so finding it still queued proves there
      // was none.
      run.keyboard().Queue().Push(KeyString::Character('x'));
      DrawMoon(run.services(), smooth);
      EXPECT_TRUE(SamePicture(run.display().Pixels(), plain.display().Pixels())) << smooth;
      EXPECT_FALSE(run.keyboard().Queue().Empty()) << "the disc never polls";
    }
  }
}

TEST(Moon, SofteningReadsTheFrameAndNeverWritesIt) {
  HeadlessRun run;
  FillScreen(run.display(), 9);
  DrawMoon(run.services(), true);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (x >= 430 && x <= 470 && y >= 80 && y <= 120) continue;
      ASSERT_EQ(At(run.display(), x, y), 9) << Pixel(x, y);
    }
  }
  // The corners of the rectangle darken: ten samples of 9 make 90 / 11, 8.
  EXPECT_LT(At(run.display(), 430, 80), 9);
  EXPECT_LT(At(run.display(), 470, 120), 9);
}

TEST(Moon, KeyDuringTheSofteningEndsTheProgramAfterThatWrite) {
  WorkWatchRun run;
  FillScreen(run.display(), 15);
  run.backend.Arm(DISC_SETTINGS + 5);
  EXPECT_THROW(DrawMoon(run.services(), true), ProgramEnded);
  EXPECT_EQ(run.backend.Work(), DISC_SETTINGS + 5);
  // The softening starts at the rectangle's top left corner and goes along the row, so five writes
  // reach x = 434. For the first pixel, ten samples of 15 make 150 / 11, 13.6, rounded to 14.
  for (int x = 430; x <= 434; ++x) EXPECT_EQ(At(run.display(), x, 80), 14) << Pixel(x, 80);
  EXPECT_EQ(At(run.display(), 435, 80), 15);
}

TEST(Moon, RingOfRadiusZeroStaysOnTheCentreAndItsNeighbours) {
  WorkWatchRun run;
  // The first ring: 63 steps of six settings.
  run.backend.Arm({}, 378);
  EXPECT_THROW(DrawMoon(run.services(), false), WorkLimitReached);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (At(run.display(), x, y) != 0) {
        ASSERT_TRUE((x == 450 || x == 451) && (y == 100 || y == 101)) << Pixel(x, y);
      }
    }
  }
  EXPECT_EQ(run.random().Draws(), 2u * 378u);
}
