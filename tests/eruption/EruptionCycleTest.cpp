#include <cmath>
#include <vector>

#include "eruption/KeyCommands.h"
#include "eruption/LaunchTables.h"
#include "tests/fixtures/EruptionFixture.h"

namespace {

// Notes what the eruption has done each time the cycle reaches its key read.
class WatchingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  struct Seen {
    std::uint64_t cycle, frames, draws;
    bool fire, smoke;
  };
  void BeforeCycleKeyRead(std::uint64_t cycle) override {
    before.push_back(Look(cycle));
    HeadlessBackend::BeforeCycleKeyRead(cycle);
  }
  void AfterCycleKeyRead(std::uint64_t cycle) override {
    after.push_back(Look(cycle));
    HeadlessBackend::AfterCycleKeyRead(cycle);
  }
  Seen Look(std::uint64_t cycle) const {
    return {cycle, program->eruption.framesStepped, program->services.random.Draws(), program->settings.fireSwitch,
            program->settings.smokeSwitch};
  }

  const Program* program = nullptr;
  std::vector<Seen> before, after;
};

struct CycleWatchRun {
  explicit CycleWatchRun(HeadlessScript script)
      : backend(std::move(script)), program(std::make_unique<Program>(backend)) {
    backend.program = program.get();
    program->services.display.SetGraphicsMode();
    program->settings.changeColours = true;
  }
  // The main sequence's last step, stopped by the script.
  StopReason Animate() {
    try {
      program->Animate();
    } catch (const RunStopped& stop) {
      return stop.reason;
    }
    return StopReason::End;
  }
  WatchingBackend backend;
  std::unique_ptr<Program> program;
};

HeadlessScript StopAfter(std::uint64_t cycles, std::vector<std::pair<std::uint64_t, KeyString>> keys = {}) {
  HeadlessScript script;
  script.stopAfterCycle = cycles;
  script.cycleKeys = std::move(keys);
  return script;
}

}  // namespace

TEST(EruptionCycle, KeysAreReadAfterEvery50FramesAndTheFirstFrameDrawsThe301stNumber) {
  CycleWatchRun run(StopAfter(3));
  EXPECT_EQ(run.Animate(), StopReason::Cycles);
  ASSERT_EQ(run.backend.before.size(), 3u);
  for (std::uint64_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run.backend.before[i].cycle, i + 1);
    EXPECT_EQ(run.backend.before[i].frames, 50 * (i + 1));
  }
  EXPECT_EQ(run.program->eruption.cyclesRun, 3u);
  EXPECT_EQ(run.program->eruption.framesStepped, 150u);
  // Both switches off and no particle leaves the plume in its first frame: five numbers each.
  EXPECT_EQ(run.backend.before[0].draws, 300u + 50 * 5);
}

TEST(EruptionCycle, TwoKeysTypedInOneCycleAreHandledInTwoCycles) {
  CycleWatchRun run(StopAfter(3, {{1, KeyString::Character('z')}, {1, KeyString::Character('x')}}));
  run.Animate();
  ASSERT_EQ(run.backend.after.size(), 3u);
  EXPECT_TRUE(run.backend.after[0].fire);
  EXPECT_FALSE(run.backend.after[0].smoke);
  EXPECT_TRUE(run.backend.after[1].fire);
  EXPECT_TRUE(run.backend.after[1].smoke);
  // The second key's cycle ran its 50 frames with the fire on, the smoke still off.
  EXPECT_FALSE(run.backend.before[1].smoke);
}

TEST(EruptionCycle, CreditKeyInTheFifthCycleLeavesOnlyTheCreditLine) {
  CycleWatchRun run(StopAfter(100, {{5, KeyString::Character('?')}}));
  EXPECT_EQ(run.Animate(), StopReason::WaitKey);
  EXPECT_EQ(run.program->eruption.framesStepped, 250u);
  EXPECT_EQ(TextOnRow(run.program->services.display, 1), CREDIT_LINE);
  for (int row = 2; row <= TEXT_ROWS; ++row) EXPECT_EQ(TextOnRow(run.program->services.display, row), "") << row;
}

TEST(EruptionCycle, LongRunKeepsParticlesBelowTheCraterLineAndTheRingInStep) {
  EruptionRun run;
  run.Fill();
  run.SetSwitches(true, true);
  EruptionState& state = run.state();
  constexpr int CYCLES = 2000;
  for (int cycle = 1; cycle <= CYCLES; ++cycle) {
    for (std::int16_t n = 1; n <= PARTICLE_COUNT; ++n) {
      run.Frame(n);
      // The plume's edges divide by particleY + 1, which must stay above 2.
      ASSERT_LE(state.particleY, 230.0f) << "cycle " << cycle << " particle " << n;
      ASSERT_GT(state.particleY + 1, 2.0f) << "cycle " << cycle << " particle " << n;
    }
    ASSERT_EQ(state.ringSlot, (PARTICLE_COUNT * cycle - 1) % SMOKE_RING_SIZE + 1) << "cycle " << cycle;
  }
  // Every particle has left its plume at least once, and ages stay whole multiples of 3.
  for (std::int16_t n = 1; n <= PARTICLE_COUNT; ++n) {
    EXPECT_EQ(std::fmod(state.age[n], 3.0f), 0.0f) << n;
    EXPECT_LT(state.age[n], 3.0f * CYCLES) << n;
  }
  EXPECT_EQ(state.framesStepped, 50u * CYCLES);
}
