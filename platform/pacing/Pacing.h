#pragma once
// How fast a shown screen is painted and animated: the same on every machine that is
// fast enough, whatever its display refreshes at. The window and the browser backends
// both follow these decisions; neither the picture code nor this module knows how a
// screen is shown. Times are seconds on the caller's monotonic clock, work is the
// display's count of drawing operations (Display::Work()).
//
// Painting. Each painting step comes with its plan (StepPlan, platform/Backend.h): a share
// of the painting time and about how much work it does. Work w units into a step is due on screen at
//   stepStart + share * w / expectedWork,
// so the picture grows at an even pace within each step (or within each of its two
// parts, when the plan gives its first part a time of its own); a step that does more work
// than expected simply takes longer at the same pace. The backend is called about once
// per display refresh of due time, sleeps until the due time, and presents. A step may
// also ask to be held on screen for its whole share before the next one begins (the calm
// palette, which draws next to nothing, is seen for a moment this way).
//
// Eruption. Cycle n (from 1) is due on screen at eruptionStart + n / ERUPTION_CYCLES_PER_SECOND:
// after its key read the backend sleeps until then and presents it.
// After a long stall (a suspended process, a dragged window) the schedule starts anew
// from the late cycle instead of racing to catch up.
#include <cstdint>
#include <optional>

#include "platform/Backend.h"

inline constexpr double ERUPTION_CYCLES_PER_SECOND = 30.0;
inline constexpr double DEFAULT_REFRESH_SECONDS = 1.0 / 60.0;

// What to do at one Pace() call during painting.
struct PaceDecision {
  double sleepUntil;          // sleep until this time (no sleep when it has passed)
  std::uint64_t nextCallIn;   // the answer to give Pace(): work units until the next call
};

class PaintingPacer {
 public:
  static constexpr std::uint64_t UNPACED_CALL_INTERVAL = 64;

  explicit PaintingPacer(double refreshSeconds = DEFAULT_REFRESH_SECONDS);

  // Before any step (the questions) and after the last one nothing is paced: OnWork
  // never asks for sleep and asks to be called every UNPACED_CALL_INTERVAL units.
  bool Painting() const { return step_.has_value(); }

  // A painting step begins at `now` with the display's work count at `work`. Returns
  // the time until which the previous step is to stay on screen (its hold), or `now`.
  double StepBegins(const StepPlan& step, double now, std::uint64_t work);
  // The last step is over (the eruption begins, or the program shows a failure).
  // Returns the hold of the last step as StepBegins does.
  double PaintingEnds(double now);

  // The display reached the work count asked for last time.
  PaceDecision OnWork(std::uint64_t work, double now) const;

 private:
  double HoldOfCurrentStep(double now) const;

  double refreshSeconds_;
  std::optional<StepPlan> step_;
  double stepStart_ = 0;
  std::uint64_t stepStartWork_ = 0;
};

class EruptionPacer {
 public:
  explicit EruptionPacer(double cyclesPerSecond = ERUPTION_CYCLES_PER_SECOND);

  // The eruption is ready to run its first cycle at `now`.
  void Start(double now);
  // Cycle `cycle` (from 1) has run its frames and its key read at `now`: the time at
  // which to present it (sleep until then; it has passed when the cycle is late).
  double CycleDone(std::uint64_t cycle, double now);
  // The eruption was paused after cycle `cycle` and goes on at `now`: the next cycle is
  // due one cycle's time later, with no hurry to make up for the pause.
  void Resume(std::uint64_t cycle, double now);

  // A cycle this late is not caught up with; the schedule restarts from it.
  static constexpr double GIVE_UP_AFTER_SECONDS = 0.25;

 private:
  double secondsPerCycle_;
  double start_ = 0;
  std::uint64_t startCycle_ = 0;
};
