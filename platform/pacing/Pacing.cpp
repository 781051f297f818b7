#include "platform/pacing/Pacing.h"

#include <algorithm>

PaintingPacer::PaintingPacer(double refreshSeconds) : refreshSeconds_(refreshSeconds) {}

double PaintingPacer::HoldOfCurrentStep(double now) const {
  if (!step_) return now;
  const StepPlan& plan = *step_;
  return plan.holdForShare ? std::max(now, stepStart_ + plan.seconds) : now;
}

double PaintingPacer::StepBegins(const StepPlan& step, double now, std::uint64_t work) {
  const double hold = HoldOfCurrentStep(now);
  step_ = step;
  // The new step's schedule starts when the previous one has been seen for its share.
  stepStart_ = hold;
  stepStartWork_ = work;
  return hold;
}

double PaintingPacer::PaintingEnds(double now) {
  const double hold = HoldOfCurrentStep(now);
  step_.reset();
  return hold;
}

PaceDecision PaintingPacer::OnWork(std::uint64_t work, double now) const {
  if (!step_) return {now, UNPACED_CALL_INTERVAL};
  const StepPlan& plan = *step_;
  const std::uint64_t done = work - stepStartWork_;
  // Within the lead part, or in the rest of the step after it.
  const bool inLead = done < plan.leadWork;
  const double partStart = inLead ? stepStart_ : stepStart_ + plan.leadSeconds;
  const std::uint64_t partWorkBefore = inLead ? 0 : plan.leadWork;
  const double partSeconds = inLead ? plan.leadSeconds : plan.seconds - plan.leadSeconds;
  const std::uint64_t partWork = inLead ? plan.leadWork : plan.expectedWork - plan.leadWork;
  const double unitsPerSecond = static_cast<double>(partWork) / partSeconds;
  const auto perRefresh = static_cast<std::uint64_t>(unitsPerSecond * refreshSeconds_);
  std::uint64_t nextCallIn = std::max<std::uint64_t>(perRefresh, 1);
  // The first call of the second part comes where it begins, so it starts on its pace.
  if (inLead) nextCallIn = std::min(nextCallIn, plan.leadWork - done);
  return {partStart + static_cast<double>(done - partWorkBefore) / unitsPerSecond, nextCallIn};
}

EruptionPacer::EruptionPacer(double cyclesPerSecond) : secondsPerCycle_(1.0 / cyclesPerSecond) {}

void EruptionPacer::Start(double now) { Resume(0, now); }

void EruptionPacer::Resume(std::uint64_t cycle, double now) {
  start_ = now;
  startCycle_ = cycle;
}

double EruptionPacer::CycleDone(std::uint64_t cycle, double now) {
  double due = start_ + static_cast<double>(cycle - startCycle_) * secondsPerCycle_;
  if (now > due + GIVE_UP_AFTER_SECONDS) {
    Resume(cycle, now);
    due = now;
  }
  return due;
}
