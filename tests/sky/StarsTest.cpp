/*
 * Checks where DrawStars puts its stars, that it leaves painted pixels alone, and that it neither
 * polls the keyboard nor varies its use of random numbers. A call makes 100 attempts of three
 * draws each, so whatever draws next finds the same position in the random sequence however many
 * attempts were blocked.
 */
#include <gtest/gtest.h>

#include "sky/Stars.h"
#include "tests/fixtures/PaintingFixtures.h"

TEST(Stars, FirstTwoAttemptsFromTheInitialRandomState) {
  WorkWatchRun run;
  run.backend.Arm({}, 2);
  EXPECT_THROW(DrawStars(run.services()), WorkLimitReached);
  PixelGrid expected{};
  expected[160 * SCREEN_WIDTH + 444] = 15;
  expected[91 * SCREEN_WIDTH + 182] = 15;
  EXPECT_TRUE(SamePicture(run.display().Pixels(), expected));
  EXPECT_EQ(run.random().Draws(), 6u);
}

// The first attempt from the initial state lands on (444, 160), so a pixel put there blocks it,
// while the second still paints (182, 91).
TEST(Stars, PaintedPixelOrEarlierStarBlocksTheAttempt) {
  for (const int existing : {7, 15, 3}) {
    HeadlessRun run;
    Put(run.display(), 444, 160, existing);
    DrawStars(run.services());
    EXPECT_EQ(At(run.display(), 444, 160), existing);
    EXPECT_EQ(At(run.display(), 182, 91), 15);
    EXPECT_EQ(run.random().Draws(), 300u) << "all three numbers are drawn for a blocked attempt";
  }
}

TEST(Stars, NeverBeyondColumn630OrRow300AndNeverPolled) {
  // Steps of 172960 spread 98 starting states over the 24-bit range.
  for (std::uint32_t seed = 0; seed < 0x1000000; seed += 0x1000000 / 97) {
    HeadlessRun run;
    run.random().SetState(seed);
    run.keyboard().Queue().Push(KeyString::Character(27));
    DrawStars(run.services());
    int stars = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const int colour = At(run.display(), x, y);
        if (colour == 0) continue;
        ++stars;
        ASSERT_TRUE(colour == 7 || colour == 15) << Pixel(x, y);
        ASSERT_TRUE(x <= 630 && y <= 300) << Pixel(x, y) << " from state " << seed;
      }
    }
    // Attempts that hit an earlier star add none, so the count may fall below 100.
    EXPECT_GT(stars, 90);
    EXPECT_LE(stars, 100);
    EXPECT_FALSE(run.keyboard().Queue().Empty());
  }
}
