/*
 * Checks the two palettes entry by entry against tables built here, then runs the whole program up
 * to the eruption to see which one is in force. CALM is built on the default palette and FIRE on
 * CALM, so comparing whole palettes also catches a change outside attributes 1 to 6.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sky/Palettes.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

const Palette CALM = [] {
  Palette palette = DEFAULT_PALETTE;
  palette[1] = {10, 15, 15}, palette[2] = {20, 15, 20}, palette[3] = {20, 30, 25};
  palette[4] = {25, 25, 23}, palette[5] = {15, 10, 10}, palette[6] = {10, 10, 10};
  return palette;
}();

// Starting from CALM keeps attributes 1, 5 and 6 equal in both tables.
const Palette FIRE = [] {
  Palette palette = CALM;
  palette[2] = {30, 25, 25}, palette[3] = {30, 40, 35}, palette[4] = {35, 35, 23};
  return palette;
}();

}  // namespace

TEST(Palettes, FireAndCalmSetOnlyAttributesOneToSixAndDifferOnlyInTwoToFour) {
  HeadlessRun run;
  SetPaletteFire(run.display());
  const Palette fire = run.display().CurrentPalette();
  EXPECT_EQ(fire, FIRE);
  // Calm is set on top of fire, so it has to restore what fire changed: attribute 2 goes from {30,
  // 25, 25} back to {20, 15, 20}.
  SetPaletteCalm(run.display());
  const Palette calm = run.display().CurrentPalette();
  EXPECT_EQ(calm, CALM);
  SetPaletteCalm(run.display());
  EXPECT_EQ(run.display().CurrentPalette(), CALM);
  // The fire changes attributes 2..4 only; 1, 5 and 6 look the same in either set.
  for (const int attribute : {1, 5, 6}) EXPECT_EQ(calm[attribute], fire[attribute]) << attribute;
  for (const int attribute : {2, 3, 4}) EXPECT_NE(calm[attribute], fire[attribute]) << attribute;
}

TEST(Palettes, CalmAfterStartUpWhateverTheAnswers) {
  for (const char* answers : {"tt", "tn", "nt", "nn"}) {
    HeadlessScript script;
    script.startKeys = {KeyString::Character(answers[0]), KeyString::Character(answers[1])};
    script.clockReadings = {45000.5f, 45002.0f, 45002.0f};
    script.stopAfterCycle = 0;
    HeadlessBackend backend(script);
    // A new program for each pair of answers, so no palette carries over from the previous pair.
    auto program = std::make_unique<Program>(backend);
    EXPECT_THROW(program->Run(), RunStopped) << answers;
    EXPECT_EQ(program->services.display.CurrentPalette(), CALM) << answers;
  }
}
