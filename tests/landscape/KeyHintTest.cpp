/*
 * Checks that ShowHintAndSmooth shows its hint during the smoothing and clears it afterwards,
 * using one run cut short by a key and one that finishes.
 */
#include <gtest/gtest.h>

#include "landscape/KeyHint.h"
#include "tests/fixtures/PaintingFixtures.h"

TEST(ShowHintAndSmooth, ShowsTheHintWhileSmoothingAndBlanksItAfter) {
  {
    // The waiting key ends the run inside the smoothing, before the blanking, so the hint can
    // still be read from the screen.
    HeadlessRun stopped;
    stopped.display().PrintLine("Palaukite...");
    stopped.keyboard().Queue().Push(KeyString::Character(' '));
    EXPECT_THROW(ShowHintAndSmooth(stopped.services()), ProgramEnded);
    EXPECT_EQ(TextOnRow(stopped.display(), 1), "'z'-ugnis, 'x'-tirsti dumai");
  }
  HeadlessRun run;
  run.display().PrintLine("Palaukite...");
  Put(run.display(), 150, 250, 10);
  Put(run.display(), 291, 250, 10);
  ShowHintAndSmooth(run.services());
  EXPECT_EQ(TextOnRow(run.display(), 1), "");
  for (int y = 0; y < CELL_HEIGHT; ++y) {
    for (int x = 0; x < 28 * CELL_WIDTH; ++x) ASSERT_EQ(At(run.display(), x, y), 0) << Pixel(x, y);
  }
  EXPECT_EQ(run.display().TextRow(), 2);
  EXPECT_NE(At(run.display(), 150, 250), 10);
  // The column after the rectangle is read (it brightens x 290) but never written.
  EXPECT_NE(At(run.display(), 290, 250), 0);
  EXPECT_EQ(At(run.display(), 291, 250), 10);
}
