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
  // Repeating the last reading would leave a loop that watches the clock spinning for
  // ever; a script that runs out has said all it knows about the time.
  if (static_cast<std::size_t>(readingsTaken_) >= script_.clockReadings.size()) {
    throw RunStopped{StopReason::ClockRunOut};
  }
  return script_.clockReadings[static_cast<std::size_t>(readingsTaken_++)];
}

bool HeadlessBackend::KeysStillToCome(std::uint64_t cycle) const {
  return std::any_of(script_.cycleKeys.begin(), script_.cycleKeys.end(),
                     [cycle](const auto& scripted) { return scripted.first > cycle; });
}

void HeadlessBackend::StopIfEndless(std::uint64_t cycle) const {
  // Only a key can end an eruption without a stop cycle.
  if (!script_.stopAfterCycle && keys_->Empty() && !KeysStillToCome(cycle)) throw RunStopped{StopReason::NeverEnds};
}

void HeadlessBackend::EruptionReady() {
  if (script_.stopAfterCycle == 0u) throw RunStopped{StopReason::Cycles};
  StopIfEndless(0);
}

void HeadlessBackend::BeforeCycleKeyRead(std::uint64_t cycle) {
  for (const auto& [when, key] : script_.cycleKeys) {
    if (when == cycle) keys_->Push(key);
  }
}

void HeadlessBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  if (script_.stopAfterCycle == cycle) throw RunStopped{StopReason::Cycles};
  StopIfEndless(cycle);
}
