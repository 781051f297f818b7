#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/EruptionCycle.h"
#include "eruption/LaunchTables.h"
#include "sky/Palettes.h"
#include "tests/fixtures/TestSupport.h"

namespace {

constexpr std::uint8_t ESCAPE = 27;

std::string FirstDifference(const PixelGrid& got, const PixelGrid& expected) {
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    if (got[i] != expected[i]) {
      return "first difference at " + Pixel(i % SCREEN_WIDTH, i / SCREEN_WIDTH) + ": " + std::to_string(got[i]) +
             " instead of " + std::to_string(expected[i]);
    }
  }
  return "";
}

// The eruption as the main sequence starts it, after the calm palette, on its own screen.
struct Eruption : HeadlessRun {
  Eruption() : HeadlessRun(CyclesDrivenByCaller()) {
    program->settings = EruptionStartSettings(true);
    SetPaletteCalm(display());
    FillLaunchTables(services(), program->eruption);
  }
  void Cycle() { RunCycle(services(), program->eruption, program->settings); }
};

// Any key string the eruption may be given except the two that end it; z and x come
// often enough to keep both switches moving.
KeyString RandomKey(std::mt19937& random) {
  switch (random() % 8) {
    case 0: return KeyString::Character('z');
    case 1: return KeyString::Character('x');
    case 2:
    case 3:
    case 4: return KeyString::Extended(static_cast<std::uint8_t>(random()));
    default: {
      std::uint8_t code;
      do {
        code = static_cast<std::uint8_t>(random());
      } while (code == '?' || code == ESCAPE);
      return KeyString::Character(code);
    }
  }
}

}  // namespace

TEST(KeyFlood, AMillionKeysChangeOnlyWhatZAndXChange) {
  // Ten keys typed in every cycle, which takes one: the queue stays full and drops the
  // rest, as it does when someone leans on the keyboard.
  constexpr int CYCLES = 100000;
  constexpr int KEYS_PER_CYCLE = 10;
  constexpr int COMPARE_EVERY = 1000;
  auto flooded = std::make_unique<Eruption>();
  auto reference = std::make_unique<Eruption>();
  std::mt19937 random(20261222);
  int switching = 0;
  for (int cycle = 1; cycle <= CYCLES; ++cycle) {
    for (int i = 0; i < KEYS_PER_CYCLE; ++i) flooded->keyboard().Queue().Push(RandomKey(random));
    // The cycle takes the oldest key waiting.
    const KeyString taken = KeyQueue(flooded->keyboard().Queue()).PopKey();
    flooded->Cycle();
    // The reference run gets only the z or x that the flooded run took, in the same cycle.
    ASSERT_FALSE(taken.Empty()) << "cycle " << cycle;
    if (taken == KeyString::Character('z') || taken == KeyString::Character('x')) {
      ASSERT_TRUE(reference->keyboard().Queue().Push(taken));
      ++switching;
    }
    reference->Cycle();
    ASSERT_TRUE(reference->keyboard().Queue().Empty()) << "cycle " << cycle;
    const EruptionSettings& got = flooded->program->settings;
    const EruptionSettings& expected = reference->program->settings;
    ASSERT_EQ(got.fireSwitch, expected.fireSwitch) << "cycle " << cycle;
    ASSERT_EQ(got.smokeSwitch, expected.smokeSwitch) << "cycle " << cycle;
    if (cycle % COMPARE_EVERY == 0) {
      ASSERT_EQ(flooded->display().CurrentPalette(), reference->display().CurrentPalette()) << "cycle " << cycle;
      ASSERT_EQ(flooded->display().Pixels(), reference->display().Pixels())
          << "cycle " << cycle << ": " << FirstDifference(flooded->display().Pixels(), reference->display().Pixels());
    }
  }
  EXPECT_EQ(flooded->random().Draws(), reference->random().Draws());
  // Both switches really moved, so the comparison saw fire and smoke in every state.
  EXPECT_GT(switching, CYCLES / 8);
}

namespace {

// Stops a run in the middle of a painting step.
struct Stop {};

// Paints the scene with the moon softened, so that every painting step that polls does.
// At drawing operation `keyAt` a key is typed; at `snapshotAt` the screen is copied and
// the run stops.
class PaintingBackend : public HeadlessBackend {
 public:
  PaintingBackend(std::uint64_t keyAt, KeyString key, std::uint64_t snapshotAt = NEVER_AGAIN)
      : HeadlessBackend(Script()), keyAt_(keyAt), key_(key), snapshotAt_(snapshotAt) {}

  std::uint64_t Pace() override {
    const std::uint64_t work = display_->Work();
    if (work == keyAt_) keys_->Push(key_);
    if (work == snapshotAt_) {
      snapshot = display_->Pixels();
      throw Stop{};
    }
    return 1;
  }
  void EruptionReady() override {
    paintingWork = display_->Work();
    erupted = true;
    throw RunStopped{StopReason::Cycles};
  }

  PixelGrid snapshot{};
  std::uint64_t paintingWork = 0;
  bool erupted = false;

 private:
  static HeadlessScript Script() {
    HeadlessScript script;
    script.startKeys = {KeyString::Character('n'), KeyString::Character('t')};
    script.clockReadings = {44998.5f, 45000.0f, 45000.5f};
    return script;
  }

  std::uint64_t keyAt_;
  KeyString key_;
  std::uint64_t snapshotAt_;
};

struct PaintingRun {
  explicit PaintingRun(std::uint64_t keyAt, KeyString key = KeyString::Character('a'),
                       std::uint64_t snapshotAt = NEVER_AGAIN)
      : backend(keyAt, key, snapshotAt), program(std::make_unique<Program>(backend)) {
    try {
      program->Run();
      ended = true;
    } catch (const RunStopped&) {
    } catch (const Stop&) {
    }
  }
  std::uint64_t Work() const { return program->services.display.Work(); }

  PaintingBackend backend;
  std::unique_ptr<Program> program;
  bool ended = false;
};

}  // namespace

TEST(KeyFlood, DuringPaintingTheFirstPollThatSeesAKeyEndsTheProgramThere) {
  const PaintingRun whole(NEVER_AGAIN);
  ASSERT_TRUE(whole.backend.erupted);
  const std::uint64_t painting = whole.backend.paintingWork;
  // After the two answers the first poll is the ground's smoothing; the last painting
  // step polls only because the moon is softened.
  std::mt19937 random(7);
  std::vector<std::uint64_t> typedAt;
  constexpr int SAMPLES = 40;
  for (int i = 0; i < SAMPLES; ++i) typedAt.push_back(8 + (painting - 16) * i / SAMPLES + random() % 1000);
  int endedByKey = 0;
  for (const std::uint64_t at : typedAt) {
    const KeyString key = random() % 2 ? KeyString::Extended(static_cast<std::uint8_t>(random()))
                                       : KeyString::Character(static_cast<std::uint8_t>(random()));
    SCOPED_TRACE("key typed after drawing operation " + std::to_string(at) + " of " + std::to_string(painting));
    const PaintingRun typed(at, key);
    if (!typed.ended) {
      // Typed after the last poll of the painting: it waits for the eruption.
      EXPECT_TRUE(typed.backend.erupted);
      EXPECT_FALSE(typed.program->services.keyboard.Queue().Empty());
      continue;
    }
    ++endedByKey;
    const std::uint64_t end = typed.Work();
    EXPECT_GE(end, at);
    EXPECT_TRUE(typed.program->services.keyboard.Queue().Empty()) << "the key was not taken by a poll";
    EXPECT_FALSE(typed.backend.erupted);
    // Up to its end the run drew exactly what a run without the key draws.
    const PaintingRun untyped(NEVER_AGAIN, key, end);
    ASSERT_EQ(typed.program->services.display.Pixels(), untyped.backend.snapshot)
        << FirstDifference(typed.program->services.display.Pixels(), untyped.backend.snapshot);
    // There was no poll between the key and the end: typed at the very end, the key
    // ends the run at the same point, not at a later poll.
    const PaintingRun typedAtEnd(end, key);
    EXPECT_TRUE(typedAtEnd.ended);
    EXPECT_EQ(typedAtEnd.Work(), end);
  }
  std::printf("painting: %llu drawing operations, %d of %d keys ended it\n",
              static_cast<unsigned long long>(painting), endedByKey, SAMPLES);
  EXPECT_GT(endedByKey, SAMPLES / 2);
}
