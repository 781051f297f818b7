#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

HeadlessBackend::HeadlessBackend(HeadlessScript script) : script_(std::move(script)), clock_(script_.clockReadings) {
  for (const auto& [poll, key] : script_.pollKeys) keysAtPolls_.push_back({poll, key});
  // Sorted once, so that each poll looks at one key at most (a painting polls ~200,000
  // times); stable, so keys for the same poll keep the order they were given in.
  std::stable_sort(keysAtPolls_.begin(), keysAtPolls_.end(),
                   [](const KeyAtPoll& a, const KeyAtPoll& b) { return a.poll < b.poll; });
}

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
  // A script that runs out has said all it knows about the time (FixedClock).
  if (const std::optional<float> reading = clock_.NextReading()) return *reading;
  throw RunStopped{StopReason::ClockRunOut};
}

bool HeadlessBackend::KeysStillToCome(std::uint64_t cycle) const {
  return PollKeysPending() || std::any_of(script_.cycleKeys.begin(), script_.cycleKeys.end(),
                                          [cycle](const auto& scripted) { return scripted.first > cycle; });
}

void HeadlessBackend::StopIfEndless(std::uint64_t cycle) const {
  // Only a key can end an eruption without a stop cycle.
  if (!script_.stopAfterCycle && keys_->Empty() && !KeysStillToCome(cycle)) throw RunStopped{StopReason::NeverEnds};
}

void HeadlessBackend::PaintingStepBegins(const StepPlan& /*step*/) {
  if (answersRead_) return;
  answersRead_ = true;
  keys_->ScriptPolls(keysAtPolls_);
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
