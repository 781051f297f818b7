/*
 * Checks that a scripted run stops with a StopReason once its input can no longer move it on.
 * Clock readings are handed out one per call, and a call past the last one throws RunStopped,
 * which StopOf turns into a value to compare. The eruption cases ask the same about keys: whether
 * one is waiting, can still come, or none is left.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/fixtures/TestSupport.h"

namespace {

// An exception of another type passes through and fails the test; nullopt means the step returned
// normally.
std::optional<StopReason> StopOf(auto&& step) {
  try {
    step();
  } catch (const RunStopped& stop) {
    return stop.reason;
  }
  return std::nullopt;
}

}  // namespace

TEST(HeadlessBackend, AReadingBeyondTheScriptEndsTheRunInsteadOfRepeatingTheLast) {
  HeadlessScript script;
  script.clockReadings = {100.0f, 100.5f};
  HeadlessBackend backend(script);
  EXPECT_EQ(backend.SecondsSinceMidnight(false), 100.0f);
  EXPECT_EQ(backend.SecondsSinceMidnight(true), 100.5f);
  EXPECT_EQ(StopOf([&] { backend.SecondsSinceMidnight(true); }), StopReason::ClockRunOut);
  EXPECT_EQ(StopOf([] { HeadlessBackend().SecondsSinceMidnight(false); }), StopReason::ClockRunOut)
      << "no readings at all";
}

TEST(HeadlessBackend, APauseWhoseClockNeverMovesOnEndsWhenTheReadingsRunOut) {
  // The pause would watch a clock stuck before its second for ever.
  HeadlessRun run(HeadlessScript{{}, {}, {500.0f, 500.5f, 500.9f}, {}, {}});
  EXPECT_EQ(StopOf([&] { run.program->Pause(); }), StopReason::ClockRunOut);
  // All three readings lie within second 500, so the pause takes each of them and stops on asking
  // for a fourth, which is not counted.
  EXPECT_EQ(run.backend.ClockReadingsTaken(), 3);
}

TEST(HeadlessBackend, AnEruptionWithoutAStopCycleEndsOnceNoKeyCanEverCome) {
  using Keys = std::vector<std::pair<std::uint64_t, KeyString>>;
  const KeyString z = KeyString::Character('z');
  struct Case {
    const char* name;
    Keys cycleKeys;
    std::optional<std::uint64_t> stopAfterCycle;
    Keys pollKeys;
    bool queued;          // a key waits in the queue
    std::uint64_t cycle;  // the key read just done; 0: the eruption is about to start
    bool endless;
  };
  const std::vector<Case> cases = {
      {"nothing at the start", {}, std::nullopt, {}, false, 0, true},
      {"a key to come at the start", {{1, z}}, std::nullopt, {}, false, 0, false},
      {"a key waiting", {}, std::nullopt, {}, true, 4, false},
      {"a key to come later", {{9, z}}, std::nullopt, {}, false, 4, false},
      {"the last key taken", {{4, z}}, std::nullopt, {}, false, 4, true},
      {"a stop cycle to come", {}, 100, {}, false, 4, false},
      {"a key to come at a poll", {}, std::nullopt, {{300000, z}}, false, 4, false},
  };
  for (const Case& test : cases) {
    HeadlessBackend backend(HeadlessScript{{}, test.cycleKeys, {}, test.stopAfterCycle, test.pollKeys});
    Program program(backend);
    if (test.queued) program.services.keyboard.Queue().Push(z);
    const auto stop =
        StopOf([&] { test.cycle == 0 ? backend.EruptionReady() : backend.AfterCycleKeyRead(test.cycle); });
    // With cycle 4 just read, a key scripted for cycle 4 is spent, while one for cycle 9 can still
    // come.
    EXPECT_EQ(stop == StopReason::NeverEnds, test.endless) << test.name;
  }
}
