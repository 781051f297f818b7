// The recording backend's clock: painting samples see what the window shows at their
// time, held steps fill their share, and the eruption is one frame per cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Services.h"
#include "platform/headless/RecordingBackend.h"

namespace {

// Each frame as the number of pixels drawn (attribute 15) in it.
struct CountingRecorder : FrameRecorder {
  void RecordFrame(const PixelGrid& pixels, const Palette& /*palette*/) override {
    drawn.push_back(static_cast<int>(std::count(pixels.begin(), pixels.end(), 15)));
  }
  std::vector<int> drawn;
};

void DrawPixels(Display& display, int from, int count) {
  for (int i = from; i < from + count; ++i) {
    display.SetPixel(static_cast<std::int16_t>(i % SCREEN_WIDTH), static_cast<std::int16_t>(i / SCREEN_WIDTH), 15);
  }
}

}  // namespace

TEST(RecordingBackend, PaintingSamplesSeeOnlyWhatIsDueAtTheirTime) {
  CountingRecorder recorder;
  RecordingBackend backend(CyclesDrivenByCaller(), RecordingStart::Painting(), recorder);
  Services services(backend);
  // 300 units in one second: 10 more each 1/30 s. Then a held step that draws half its
  // expected work and so stays on screen for its whole half second.
  const StepPlan even{.seconds = 1.0, .expectedWork = 300, .holdForShare = false};
  const StepPlan held{.seconds = 0.5, .expectedWork = 100, .holdForShare = true};
  backend.PaintingStepBegins(even);
  DrawPixels(services.display, 0, 300);
  backend.PaintingStepBegins(held);
  DrawPixels(services.display, 300, 50);
  backend.EruptionReady();

  ASSERT_EQ(recorder.drawn.size(), 45u);
  for (int k = 0; k < 30; ++k) {
    // Shown at the window's refreshes (every 5 units at 60 a second), never ahead of time.
    EXPECT_LE(recorder.drawn[k], 10 * k) << "sample " << k;
    EXPECT_GE(recorder.drawn[k], 10 * k - 5) << "sample " << k;
  }
  // The held step: its 50 units at 200 a second, then the rest of its share unchanged.
  // As in the window, what a step draws after its last pacing call shows at once and the
  // next step starts then, so here up to a refresh of work early.
  for (int k = 30; k < 45; ++k) {
    const int due = 300 + std::min(50, 200 * (k - 30) / 30);
    EXPECT_LE(recorder.drawn[k], due + 5) << "sample " << k;
    EXPECT_GE(recorder.drawn[k], due - 5) << "sample " << k;
    EXPECT_GE(recorder.drawn[k], recorder.drawn[k - 1]) << "sample " << k;
  }
  EXPECT_EQ(recorder.drawn.back(), 350);

  // The eruption: one frame per cycle, as drawn by then.
  for (std::uint64_t cycle = 1; cycle <= 3; ++cycle) {
    DrawPixels(services.display, 350 + static_cast<int>(cycle), 1);
    backend.AfterCycleKeyRead(cycle);
  }
  ASSERT_EQ(recorder.drawn.size(), 48u);
  EXPECT_EQ(recorder.drawn.back(), 353);
  // Nothing changed since: no frame more.
  backend.RunEnds();
  EXPECT_EQ(recorder.drawn.size(), 48u);
}

TEST(RecordingBackend, ARecordingFromACycleStartsWithThatCyclesFrame) {
  CountingRecorder recorder;
  RecordingBackend backend(CyclesDrivenByCaller(), RecordingStart::AtCycle(3), recorder);
  Services services(backend);
  const StepPlan step{.seconds = 1.0, .expectedWork = 300, .holdForShare = false};
  backend.PaintingStepBegins(step);
  DrawPixels(services.display, 0, 300);
  backend.EruptionReady();
  for (std::uint64_t cycle = 1; cycle <= 5; ++cycle) {
    DrawPixels(services.display, 300 + static_cast<int>(cycle), 1);
    backend.AfterCycleKeyRead(cycle);
  }
  // Cycles 3, 4 and 5, each as drawn by its key read.
  EXPECT_EQ(recorder.drawn, (std::vector<int>{303, 304, 305}));
  backend.RunEnds();
  EXPECT_EQ(recorder.drawn.size(), 3u);
}
