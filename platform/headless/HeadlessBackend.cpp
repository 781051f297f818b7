#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend(HeadlessScript script) : script_(std::move(script)) {}

void HeadlessBackend::Attach(const Display& display, KeyQueue& keys) {
  display_ = &display;
  keys_ = &keys;
  for (const KeyString& key : script_.startKeys) keys_->Push(key);
}

void HeadlessBackend::IdleForKey() {
  // Nothing can arrive while the program only waits: no key will ever come.
  throw RunStopped{StopReason::WaitKey};
}

float HeadlessBackend::SecondsSinceMidnight(bool /*waiting*/) {
  if (script_.clockReadings.empty()) return 0.0f;
  const auto last = script_.clockReadings.size() - 1;
  const auto index = std::min<std::size_t>(static_cast<std::size_t>(readingsTaken_), last);
  ++readingsTaken_;
  return script_.clockReadings[index];
}

void HeadlessBackend::EruptionReady() {
  if (script_.stopAfterCycle == 0u) throw RunStopped{StopReason::Cycles};
}

void HeadlessBackend::BeforeCycleKeyRead(std::uint64_t cycle) {
  for (const auto& [when, key] : script_.cycleKeys) {
    if (when == cycle) keys_->Push(key);
  }
}

void HeadlessBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  if (script_.stopAfterCycle == cycle) throw RunStopped{StopReason::Cycles};
}
