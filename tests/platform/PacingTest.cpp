#include <gtest/gtest.h>

#include "app/PaintingPlan.h"
#include "platform/pacing/Pacing.h"

namespace {

// Runs every step on a fake clock that only moves when the pacer asks to sleep, the
// way a machine infinitely fast at drawing would, and returns when the painting ends.
double PaintOnInstantMachine(PaintingPacer& pacer, double start, double* hintSeconds = nullptr) {
  double now = start;
  std::uint64_t work = 0;
  for (const StepPlan* step : PAINTING_PLAN.InOrder()) {
    now = pacer.StepBegins(*step, now, work);
    const double stepStart = now;
    const std::uint64_t end = work + step->expectedWork;
    while (work < end) {
      const PaceDecision decision = pacer.OnWork(work, now);
      now = std::max(now, decision.sleepUntil);
      work = std::min(end, work + decision.nextCallIn);
    }
    now = std::max(now, pacer.OnWork(work, now).sleepUntil);
    if (step == &PAINTING_PLAN.hintAndSmoothing && hintSeconds) *hintSeconds = now - stepStart;
  }
  return pacer.PaintingEnds(now);
}

}  // namespace

TEST(PaintingPacer, WholePaintingTakesItsPlannedTimeAndTheHintOverOneSecond) {
  PaintingPacer pacer;
  double hint = 0;
  const double seconds = PaintOnInstantMachine(pacer, 100.0, &hint) - 100.0;
  // The pause before the painting adds a little over one second to what the user waits.
  EXPECT_GE(seconds + 1.0, 4.5);
  EXPECT_LE(seconds + 1.02, 7.0);
  EXPECT_GT(hint, 1.1);
  EXPECT_FALSE(pacer.Painting());
}

TEST(PaintingPacer, WorkIsDueEvenlyAcrossTheStepAndCallsComeOncePerRefresh) {
  PaintingPacer pacer(1.0 / 60.0);
  const StepPlan plan = PAINTING_PLAN.volcano;
  pacer.StepBegins(PAINTING_PLAN.volcano, 10.0, 5000);
  const PaceDecision half = pacer.OnWork(5000 + plan.expectedWork / 2, 10.0);
  EXPECT_NEAR(half.sleepUntil, 10.0 + plan.seconds / 2, 1e-3);
  const double unitsPerRefresh = plan.expectedWork / plan.seconds / 60.0;
  EXPECT_NEAR(static_cast<double>(half.nextCallIn), unitsPerRefresh, 1.0);
  // A step that is behind its schedule never sleeps.
  EXPECT_LT(pacer.OnWork(5001, 12.0).sleepUntil, 12.0);
}

TEST(PaintingPacer, TheGroundsColumnsHaveTheirOwnPartOfItsShare) {
  PaintingPacer pacer(1.0 / 60.0);
  const StepPlan plan = PAINTING_PLAN.ground;
  ASSERT_GT(plan.leadWork, 0u);
  pacer.StepBegins(PAINTING_PLAN.ground, 0.0, 100);
  EXPECT_NEAR(pacer.OnWork(100 + plan.leadWork / 2, 0.0).sleepUntil, plan.leadSeconds / 2, 1e-3);
  // Just before the end of the columns the next call is asked for where they end.
  EXPECT_EQ(pacer.OnWork(100 + plan.leadWork - 10, 0.0).nextCallIn, 10u);
  EXPECT_NEAR(pacer.OnWork(100 + plan.leadWork, 0.0).sleepUntil, plan.leadSeconds, 1e-9);
  const std::uint64_t rest = plan.expectedWork - plan.leadWork;
  EXPECT_NEAR(pacer.OnWork(100 + plan.leadWork + rest / 2, 0.0).sleepUntil,
              plan.leadSeconds + (plan.seconds - plan.leadSeconds) / 2, 1e-3);
}

TEST(PaintingPacer, SparseStepsAreStillCalledAtLeastEveryUnit) {
  PaintingPacer pacer(1.0 / 60.0);
  pacer.StepBegins(PAINTING_PLAN.stars, 0.0, 0);
  EXPECT_GE(pacer.OnWork(0, 0.0).nextCallIn, 1u);
  PaintingPacer slowRefresh(1.0 / 1000.0);
  slowRefresh.StepBegins(PAINTING_PLAN.stars, 0.0, 0);
  EXPECT_EQ(slowRefresh.OnWork(0, 0.0).nextCallIn, 1u);
}

TEST(PaintingPacer, CalmPaletteIsHeldForItsShareButTheHintIsNot) {
  PaintingPacer pacer;
  pacer.StepBegins(PAINTING_PLAN.hintAndSmoothing, 0.0, 0);
  // The hint's step ends by blanking the hint: holding it would only hold a blank row.
  EXPECT_EQ(pacer.StepBegins(PAINTING_PLAN.calmPalette, 0.5, 100), 0.5);
  EXPECT_NEAR(pacer.StepBegins(PAINTING_PLAN.stars, 0.5, 116), 0.5 + PAINTING_PLAN.calmPalette.seconds, 1e-9);
}

TEST(PaintingPacer, BeforeAndAfterThePaintingNothingSleeps) {
  PaintingPacer pacer;
  EXPECT_FALSE(pacer.Painting());
  EXPECT_EQ(pacer.OnWork(1000, 3.0).sleepUntil, 3.0);
  EXPECT_EQ(pacer.OnWork(1000, 3.0).nextCallIn, PaintingPacer::UNPACED_CALL_INTERVAL);
  EXPECT_EQ(pacer.PaintingEnds(3.0), 3.0);
}

TEST(EruptionPacer, CyclesAreDueAtTheFixedRateWhateverTheRefresh) {
  EruptionPacer pacer(30.0);
  pacer.Start(50.0);
  EXPECT_NEAR(pacer.CycleDone(1, 50.001), 50.0 + 1.0 / 30.0, 1e-9);
  EXPECT_NEAR(pacer.CycleDone(2, 50.04), 50.0 + 2.0 / 30.0, 1e-9);
  // A cycle a little late is presented at once and the next keeps the schedule.
  EXPECT_NEAR(pacer.CycleDone(3, 50.15), 50.1, 1e-9);
  EXPECT_NEAR(pacer.CycleDone(4, 50.16), 50.0 + 4.0 / 30.0, 1e-9);
}

TEST(EruptionPacer, AfterALongStallTheScheduleStartsAnew) {
  EruptionPacer pacer(30.0);
  pacer.Start(0.0);
  EXPECT_EQ(pacer.CycleDone(10, 5.0), 5.0);
  EXPECT_NEAR(pacer.CycleDone(11, 5.001), 5.0 + 1.0 / 30.0, 1e-9);
}

TEST(EruptionPacer, AfterAPauseTheNextCycleIsOneCycleAwayWithNoBurst) {
  EruptionPacer pacer(30.0);
  pacer.Start(0.0);
  EXPECT_NEAR(pacer.CycleDone(3, 0.09), 0.1, 1e-9);
  // Paused for a tenth of a second, less than a stall the schedule gives up on: without
  // the resume, cycles 4 to 6 would be due at once to catch up.
  pacer.Resume(3, 0.2);
  EXPECT_NEAR(pacer.CycleDone(4, 0.201), 0.2 + 1.0 / 30.0, 1e-9);
  EXPECT_NEAR(pacer.CycleDone(5, 0.24), 0.2 + 2.0 / 30.0, 1e-9);
}
