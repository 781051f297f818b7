#pragma once
// A backend without a screen: keys and clock readings come from a script, nothing is
// shown and nothing is paced. Tests and the headless runner use it. A run stops (throws
// RunStopped) at the eruption cycle the script asks for, and wherever it would otherwise
// wait or run for ever: a wait for a key that can never come, a clock reading beyond the
// script, or an eruption with no stop cycle, an empty queue and no key still to come.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"

enum class StopReason { Cycles, End, WaitKey, ClockRunOut, NeverEnds };

struct RunStopped {
  StopReason reason;
};

struct HeadlessScript {
  std::vector<KeyString> startKeys;                          // waiting before the start
  std::vector<std::pair<std::uint64_t, KeyString>> cycleKeys;  // queued before cycle C's key read
  std::vector<float> clockReadings;                            // one per reading; a reading beyond them stops the run
  std::optional<std::uint64_t> stopAfterCycle;  // 0: just before the first frame
  // Typed just before the N-th key poll (from 1) after both answers, painting and
  // eruption alike; keys for the same poll in the order given.
  std::vector<std::pair<std::uint64_t, KeyString>> pollKeys;
};

// For code that runs eruption cycles one by one itself and stops where it likes (tests,
// benchmarks): a stop cycle that never comes, so an empty queue does not end the run.
inline HeadlessScript CyclesDrivenByCaller() {
  HeadlessScript script;
  script.stopAfterCycle = NEVER_AGAIN;
  return script;
}

// The scripted keys at polls are handed to the key queue, which types them itself, its
// polls counted from the first painting step: nothing polls between the second answer
// and it.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessScript script = {});

  void Attach(const Display& display, KeyQueue& keys) override;
  std::uint64_t Pace() override { return NEVER_AGAIN; }
  void IdleForKey() override;
  float SecondsSinceMidnight(bool waiting) override;
  void PaintingStepBegins(const StepPlan& step) override;
  void EruptionReady() override;
  void BeforeCycleKeyRead(std::uint64_t cycle) override;
  void AfterCycleKeyRead(std::uint64_t cycle) override;

  int ClockReadingsTaken() const { return static_cast<int>(clock_.ReadingsTaken()); }
  // Key polls since both answers were read (0 before), counted from the first painting step.
  std::uint64_t KeyPollsAfterAnswers() const { return answersRead_ ? keys_->PollsCounted() : 0; }
  // Whether a scripted poll key is still to be typed.
  bool PollKeysPending() const { return answersRead_ ? keys_->ScriptedKeysPending() : !keysAtPolls_.empty(); }

 protected:
  // Whether the script still holds a key for after the key read of `cycle` (0: before
  // the first). A backend with more sources of keys adds its own.
  virtual bool KeysStillToCome(std::uint64_t cycle) const;

  KeyQueue* keys_ = nullptr;
  const Display* display_ = nullptr;

 private:
  // Stops an eruption that nothing could ever end.
  void StopIfEndless(std::uint64_t cycle) const;

  HeadlessScript script_;
  FixedClock clock_;
  std::vector<KeyAtPoll> keysAtPolls_;  // the script's poll keys, sorted by poll
  bool answersRead_ = false;            // the first painting step has begun
};
