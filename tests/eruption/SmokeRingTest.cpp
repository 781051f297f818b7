/*
 * Follows the ring that remembers where old dots were drawn. Each frame moves to the next slot,
 * repaints the dot stored there as glow, smoke or black, and then stores the particle's new
 * position in its place. Some tests check the slot arithmetic, the two zones and the colour choice
 * alone; others run whole rounds of frames and compare ring and screen with what must have been
 * drawn.
 */
#include <cmath>
#include <vector>

#include "eruption/LaunchTables.h"
#include "eruption/SmokeRing.h"
#include "tests/fixtures/EruptionFixture.h"

namespace {

// The second argument of nextafter only gives the direction; 1000 and -1000 lie beyond every
// coordinate used here.
float Above(float value) { return std::nextafter(value, 1000.0f); }
float Below(float value) { return std::nextafter(value, -1000.0f); }

// Runs frame after frame as the cycle does, without reading keys.
struct FrameRunner {
  EruptionRun& run;
  std::uint64_t frame = 0;
  std::int16_t Next() {
    // The particle follows from the frame count: frames 0 to 49 give particles 1 to 50, and frame
    // 50 gives particle 1 again.
    const auto n = static_cast<std::int16_t>(frame % PARTICLE_COUNT + 1);
    run.Frame(n);
    ++frame;
    return n;
  }
};

}  // namespace

TEST(SmokeRing, SlotStartsAtOneAndWrapsAfterTheLast) {
  EXPECT_EQ(NextRingSlot(EruptionState{}.ringSlot), 1);
  EXPECT_EQ(NextRingSlot(SMOKE_RING_SIZE - 1), SMOKE_RING_SIZE);
  EXPECT_EQ(NextRingSlot(SMOKE_RING_SIZE), 1);
}

TEST(SmokeRing, FirstRoundBlacksOutTheTopLeftCornerEveryFrame) {
  EruptionRun run;
  run.Fill();
  // Even with both switches on the dots must come out black, because (0, 0) lies outside the glow
  // zone and the smoke band for every random number.
  run.SetSwitches(true, true);
  Display& display = run.display();
  FrameRunner frames{run};
  for (int frame = 1; frame <= SMOKE_RING_SIZE; ++frame) {
    // Slots not yet written hold (0, 0), so each frame of the first round paints a dot there.
    // Refilling the corner with 5 makes each of them visible: the square blacks out 0 to 2, and
    // row and column 3 keep their 5.
    display.FillBox(0, 0, 3, 3, 5);
    frames.Next();
    ASSERT_EQ(run.state().ringColour, ERASED_COLOUR) << "frame " << frame;
    for (std::int16_t y = 0; y <= 3; ++y) {
      for (std::int16_t x = 0; x <= 3; ++x) {
        ASSERT_EQ(display.GetPixel(x, y), x == 3 || y == 3 ? 5 : 0) << "frame " << frame << " at " << Pixel(x, y);
      }
    }
  }
  EXPECT_NE(run.state().ringX[1], 0.0f);
}

TEST(SmokeRing, EachParticleMeetsItsOwnDotOf31CyclesBeforeAndTheRingNeverDrifts) {
  EruptionRun run;
  run.Fill();
  FrameRunner frames{run};
  struct Dot {
    std::int16_t particle;
    float x, y;
  };
  // The 7 extra frames end the run partway through a fourth round, so the wrap is crossed three
  // times.
  const int FRAMES = 3 * SMOKE_RING_SIZE + 7;
  std::vector<Dot> drawn;
  for (int frame = 1; frame <= FRAMES; ++frame) {
    const EruptionState& state = run.state();
    // This is the slot the coming frame will use. It has to be read before Next(), which
    // overwrites it with the new position.
    const auto slot = static_cast<std::int16_t>(state.ringSlot % SMOKE_RING_SIZE + 1);
    if (frame > SMOKE_RING_SIZE) {
      // The list counts from 0 and frames from 1, so the first frame of the second round looks up
      // drawn[0], the dot of frame 1.
      const Dot& old = drawn[static_cast<std::size_t>(frame - SMOKE_RING_SIZE - 1)];
      ASSERT_EQ(state.ringX[slot], old.x) << "frame " << frame;
      ASSERT_EQ(state.ringY[slot], old.y) << "frame " << frame;
      ASSERT_EQ(static_cast<int>(frame - 1) % PARTICLE_COUNT + 1, old.particle) << "frame " << frame;
    }
    const std::int16_t particle = frames.Next();
    ASSERT_EQ(state.ringSlot, (frame - 1) % SMOKE_RING_SIZE + 1) << "frame " << frame;
    drawn.push_back({particle, state.particleX, state.particleY});
  }
}

TEST(SmokeRing, GlowZoneComparesStrictly) {
  EruptionSettings crater;
  crater.craterX = 190;
  crater.craterY = 230;
  struct Case {
    float x, y, r;
    bool glows;
  };
  // The upper limit in y rises with the number: 200 at 0, 190 at 0.5 and just over 180 near 1,
  // which is why 181 still glows. There is no lower limit, as y 400 shows.
  const Case cases[] = {
      {190, 225, 0, true},           {180, 225, 0, false},         {Above(180), 225, 0, true},
      {200, 225, 0, false},          {Below(200), 225, 0, true},   {190, 200, 0, false},
      {190, Above(200), 0, true},    {190, 190, 0.5f, false},      {190, Above(190), 0.5f, true},
      {190, 181, 0.99999994f, true}, {190, 400, 0, true},          {0, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InGlowZone(crater, c.x, c.y, c.r), c.glows) << "(" << c.x << ", " << c.y << ") r " << c.r;
  }
}

TEST(SmokeRing, SmokeBandComparesStrictlyAroundX190) {
  struct Case {
    float x, r;
    bool smokes;
  };
  // The band reaches 5 to each side at number 0 and 12.5 at 0.5, so 177.5 lies exactly on its edge
  // and is out while 178 is in.
  const Case cases[] = {
      {190, 0, true},    {185, 0, false},     {Above(185), 0, true}, {195, 0, false}, {Below(195), 0, true},
      {177.5f, 0.5f, false}, {178, 0.5f, true}, {0, 0.99999994f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InSmokeBand(c.x, c.r), c.smokes) << c.x << " r " << c.r;
}

TEST(SmokeRing, ColourFollowsTheSwitchesAsTheyAreWhenTheSlotComesRound) {
  struct Case {
    const char* name;
    bool fire, smoke;
    float x, y;
    float colour;
    std::uint64_t draws;
  };
  // (190, 225) is glow whatever the number, (190, 100) smoke, (300, 225) neither.
  const Case cases[] = {
      {"glow, fire on", true, false, 190, 225, GLOW_COLOUR, 1},
      {"glow wins over smoke", true, true, 190, 225, GLOW_COLOUR, 2},
      {"glow zone, fire off", false, false, 190, 225, ERASED_COLOUR, 1},
      {"glow zone, fire off, smoke on", false, true, 190, 225, SMOKE_COLOUR, 2},
      {"smoke band, smoke on", true, true, 190, 100, SMOKE_COLOUR, 2},
      {"smoke band, smoke off", true, false, 190, 100, ERASED_COLOUR, 1},
      {"far away, both on", true, true, 300, 225, ERASED_COLOUR, 2},
  };
  for (const Case& c : cases) {
    EruptionRun run;
    run.settings().fireSwitch = c.fire;
    run.settings().smokeSwitch = c.smoke;
    // The count of numbers drawn depends on the smoke switch alone: one with it off, two with it
    // on, even where glow wins. A shortcut that skipped the second number would shift every later
    // one.
    const float colour = ChooseRingColour(run.random(), run.settings(), c.x, c.y);
    EXPECT_EQ(colour, c.colour) << c.name;
    EXPECT_EQ(run.random().Draws(), c.draws) << c.name;

    DrawDot(run.display(), c.x, c.y, colour);
    // One pixel right and down of the corner is inside the dot's square. ERASED_COLOUR is handled
    // apart because it leaves attribute 0 on the screen.
    EXPECT_EQ(run.display().GetPixel(static_cast<std::int16_t>(c.x + 1), static_cast<std::int16_t>(c.y + 1)),
              c.colour == ERASED_COLOUR ? 0 : c.colour)
        << c.name;
  }
}

TEST(SmokeRing, BothSwitchesOffLeaveEachParticlesLast31DotsAndNothingElse) {
  EruptionRun run;
  run.Fill();
  FrameRunner frames{run};
  // Four full rounds overwrite each slot three times, so many dots have had to be erased by now.
  for (int frame = 1; frame <= 4 * SMOKE_RING_SIZE; ++frame) frames.Next();
  for (std::int16_t slot = 1; slot <= SMOKE_RING_SIZE; ++slot) {
    // Blacks out each dot the ring still remembers. Any pixel left after this belongs to a dot
    // that was overwritten in the ring without being fully erased.
    DrawDot(run.display(), run.state().ringX[slot], run.state().ringY[slot], 0);
  }
  const auto& pixels = run.display().Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_EQ(pixels[i], 0) << "left over at " << Pixel(static_cast<int>(i % SCREEN_WIDTH), static_cast<int>(i / SCREEN_WIDTH));
  }
}
