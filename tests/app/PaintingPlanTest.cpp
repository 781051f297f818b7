// The painting plan's expected work against the work each step really draws, so that a
// change to a painting step that moves its work far from the plan (and so its pace on
// screen) fails here instead of silently speeding up or slowing down the painting.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/PaintingPlan.h"
#include "landscape/Smoothing.h"
#include "platform/Clock.h"
#include "tests/fixtures/TestSupport.h"

namespace {

// Records the display's work where each step begins and where the eruption would start.
class StepWorkBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void PaintingStepBegins(const StepPlan& step) override {
    HeadlessBackend::PaintingStepBegins(step);
    steps.push_back(&step);
    workAtStart.push_back(display_->Work());
  }
  void EruptionReady() override {
    workAtStart.push_back(display_->Work());
    throw RunStopped{StopReason::Cycles};
  }
  std::vector<const StepPlan*> steps;
  std::vector<std::uint64_t> workAtStart;
};

}  // namespace

TEST(PaintingPlan, EachStepDoesAboutTheWorkItsPlanExpects) {
  // Both moons and clock readings across the day: the ground and the stars depend on the
  // seed, the moon on the first answer (the soft one smooths, the crisp one does not).
  constexpr double TOLERANCE = 0.05;
  for (const char moonAnswer : {'t', 'n'}) {
    for (const float seed : {0.0f, 12345.67f, 45000.5f, 86399.99f}) {
      const auto readings = ClockReadingsBeforeSeed(seed);
      HeadlessScript script;
      script.startKeys = {KeyString::Character(static_cast<std::uint8_t>(moonAnswer)), KeyString::Character('t')};
      script.clockReadings = {readings.begin(), readings.end()};
      StepWorkBackend backend(script);
      Program program(backend);
      EXPECT_THROW(
          {
            program.AskQuestions();
            program.Pause();
            program.PaintScene();
            program.Animate();
          },
          RunStopped);
      const auto planned = PAINTING_PLAN.InOrder();
      ASSERT_EQ(backend.steps.size(), planned.size());
      for (std::size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(backend.steps[i], planned[i]) << "step " << i << " out of order";
        const auto done = static_cast<double>(backend.workAtStart[i + 1] - backend.workAtStart[i]);
        const auto expected = static_cast<double>(planned[i]->expectedWork);
        EXPECT_NEAR(done, expected, expected * TOLERANCE)
            << "step " << i << " with moon answer " << moonAnswer << " and seed " << seed;
      }
      // The ground's lead is its columns: all of its work but the smoothing's writes.
      const SmoothingPasses& s = GROUND_SMOOTHING;
      const std::uint64_t smoothingWrites = static_cast<std::uint64_t>(s.passes) *
                                            ((s.xLast - s.xFirst) / s.xStep + 1) * (s.yLast - s.yFirst + 1) *
                                            (s.writeRightNeighbour ? 2 : 1);
      const auto columns = static_cast<double>(backend.workAtStart[1] - backend.workAtStart[0] - smoothingWrites);
      const auto lead = static_cast<double>(PAINTING_PLAN.ground.leadWork);
      EXPECT_NEAR(columns, lead, lead * TOLERANCE) << "the ground's columns with seed " << seed;
    }
  }
}
