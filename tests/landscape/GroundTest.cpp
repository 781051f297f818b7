#include <gtest/gtest.h>

#include <vector>

#include "landscape/Ground.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

// The ground's columns as phase 1 leaves them: a key waiting from the start ends the
// program right after the first pair of the softening is written.
void PaintColumnsOnly(HeadlessRun& run) {
  run.keyboard().Queue().Push(KeyString::Character('q'));
  EXPECT_THROW(DrawGround(run.services()), ProgramEnded);
}

}  // namespace

TEST(Ground, ColumnsFromTheInitialRandomState) {
  HeadlessRun run;
  // A marker colour no texture pixel can have shows where each column starts.
  FillScreen(run.display(), 12);
  PaintColumnsOnly(run);
  const std::vector<int> topRows = {298, 296, 299, 295, 296, 299, 297, 297};
  for (std::size_t column = 0; column < topRows.size(); ++column) {
    const int x = static_cast<int>(column) * 2;
    if (x > 0) {
      EXPECT_EQ(At(run.display(), x, topRows[column] - 1), 12) << Pixel(x, topRows[column] - 1);
    }
    EXPECT_LE(At(run.display(), x, topRows[column]), 10) << Pixel(x, topRows[column]);
  }
  EXPECT_EQ(At(run.display(), 2, 296), 7);
  EXPECT_EQ(At(run.display(), 2, 297), 0);
  EXPECT_EQ(At(run.display(), 2, 298), 9);
  EXPECT_EQ(run.random().Draws(), 49792u);
  // Only the first pair of the softening is written: seven marker samples and three
  // off the screen make 81.
  EXPECT_EQ(At(run.display(), 0, 295), 8);
  EXPECT_EQ(At(run.display(), 1, 295), 8);
  EXPECT_EQ(At(run.display(), 2, 295), 12);
  EXPECT_EQ(At(run.display(), 3, 295), 12);
  EXPECT_EQ(At(run.display(), 1, 296), 12);
}

TEST(Ground, ColumnZeroIsAttributeTenAndOddColumnsStayUnpaintedUntilTheSoftening) {
  HeadlessRun run;
  PaintColumnsOnly(run);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    // The column's top row from the initial state is 298.
    const int columnZero = y >= 298 && y <= 450 ? 10 : 0;
    ASSERT_EQ(At(run.display(), 0, y), columnZero) << Pixel(0, y);
    for (int x = 1; x < SCREEN_WIDTH; x += 2) {
      ASSERT_EQ(At(run.display(), x, y), 0) << Pixel(x, y);
    }
  }
  EXPECT_TRUE(run.keyboard().Queue().Empty());
}

TEST(Ground, SofteningLeavesEqualPairsAndTouchesNothingOutsideTheBand) {
  HeadlessRun run;
  FillScreen(run.display(), 12);
  DrawGround(run.services());
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; x += 2) {
      if (y < 295 || y > 460) {
        ASSERT_EQ(At(run.display(), x, y), 12) << Pixel(x, y);
        ASSERT_EQ(At(run.display(), x + 1, y), 12) << Pixel(x + 1, y);
      } else {
        ASSERT_EQ(At(run.display(), x, y), At(run.display(), x + 1, y)) << Pixel(x, y);
      }
    }
  }
}

TEST(Ground, SofteningSmearsTheBandIntoTheRowsBelowIt) {
  HeadlessRun run;
  DrawGround(run.services());
  int litBelowTheBand = 0;
  for (int y = 451; y <= 460; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) litBelowTheBand += At(run.display(), x, y) != 0;
  }
  EXPECT_GT(litBelowTheBand, 0);
  for (int y = 461; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(At(run.display(), x, y), 0) << Pixel(x, y);
  }
  EXPECT_EQ(run.random().Draws(), 49792u);
}
