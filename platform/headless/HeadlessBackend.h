#pragma once
// A backend without a screen: keys and clock readings come from a script, nothing is
// shown and nothing is paced. Tests and the headless runner use it. A run stops (throws
// RunStopped) where it would otherwise wait for input that can never come, or at the
// eruption cycle the script asks for.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Keyboard.h"

enum class StopReason { Cycles, End, WaitKey };

struct RunStopped {
  StopReason reason;
};

struct HeadlessScript {
  std::vector<KeyString> startKeys;                          // waiting before the start
  std::vector<std::pair<std::uint64_t, KeyString>> cycleKeys;  // queued before cycle C's key read
  std::vector<float> clockReadings;  // one per reading; the last one repeats
  std::optional<std::uint64_t> stopAfterCycle;  // 0: just before the first frame
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessScript script = {});

  void Attach(const Display& display, KeyQueue& keys) override;
  std::uint64_t Pace() override { return NEVER_AGAIN; }
  void IdleForKey() override;
  float SecondsSinceMidnight(bool waiting) override;
  void EruptionReady() override;
  void BeforeCycleKeyRead(std::uint64_t cycle) override;
  void AfterCycleKeyRead(std::uint64_t cycle) override;

  int ClockReadingsTaken() const { return readingsTaken_; }

 protected:
  KeyQueue* keys_ = nullptr;
  const Display* display_ = nullptr;

 private:
  HeadlessScript script_;
  int readingsTaken_ = 0;
};
