#include "platform/headless/RecordingBackend.h"

#include <algorithm>

#include "platform/ShownScreen.h"

RecordingBackend::RecordingBackend(HeadlessScript script, RecordingStart start, FrameRecorder& recorder)
    : HeadlessBackend(std::move(script)), start_(start), recorder_(recorder) {}

void RecordingBackend::Record(const PixelGrid& pixels, const Palette& palette, std::uint64_t work) {
  recorder_.RecordFrame(pixels, palette);
  recordedAny_ = true;
  lastFrameWork_ = work;
  lastFramePalette_ = palette;
}

void RecordingBackend::ShowAt(double now) {
  now_ = std::max(now_, now);
  if (!sampling_) return;
  // Sample k is at paintingStart_ + k / rate, computed from k each time so that no
  // rounding builds up over the painting.
  while (paintingStart_ + static_cast<double>(nextSample_) / RECORDED_FRAMES_PER_SECOND < now_) {
    Record(shownPixels_, shownPalette_, shownWork_);
    ++nextSample_;
  }
  // Only what was drawn since the last call is copied: a pace comes every refresh of
  // the painting, and most of the screen stays as it was.
  if (display_->Work() != shownWork_) {
    const PixelGrid& pixels = display_->Pixels();
    const ScreenArea changed = ChangedArea(pixels, shownPixels_);
    for (int y = changed.firstY; y <= changed.lastY; ++y) {
      const auto start = static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH + changed.firstX;
      std::copy_n(pixels.begin() + start, changed.Width(), shownPixels_.begin() + start);
    }
  }
  shownPalette_ = display_->CurrentPalette();
  shownWork_ = display_->Work();
}

std::uint64_t RecordingBackend::Pace() {
  // As the window: the eruption is paced by its cycles alone; before the painting the
  // calls go on, so that the painting's first work is paced.
  if (erupting_) return NEVER_AGAIN;
  if (!painting_) return PaintingPacer::UNPACED_CALL_INTERVAL;
  const PaceDecision decision = paintingPacer_.OnWork(display_->Work(), now_);
  ShowAt(decision.sleepUntil);
  return decision.nextCallIn;
}

void RecordingBackend::PaintingStepBegins(const StepPlan& step) {
  HeadlessBackend::PaintingStepBegins(step);
  if (!sampling_ && !painting_ && start_.cycle == 0) {
    sampling_ = true;
    paintingStart_ = now_;
  }
  ShowAt(now_);
  ShowAt(paintingPacer_.StepBegins(step, now_, display_->Work()));
  painting_ = true;
}

void RecordingBackend::EruptionReady() {
  if (painting_) {
    ShowAt(now_);
    ShowAt(paintingPacer_.PaintingEnds(now_));
    painting_ = false;
  }
  sampling_ = false;
  erupting_ = true;
  HeadlessBackend::EruptionReady();
}

void RecordingBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  now_ += 1.0 / ERUPTION_CYCLES_PER_SECOND;
  if (cycle >= start_.cycle) Record(display_->Pixels(), display_->CurrentPalette(), display_->Work());
  HeadlessBackend::AfterCycleKeyRead(cycle);
}

void RecordingBackend::RunEnds() {
  ShowAt(now_);
  sampling_ = false;
  const bool changed = display_->Work() != lastFrameWork_ || display_->CurrentPalette() != lastFramePalette_;
  if (!recordedAny_ || changed) Record(display_->Pixels(), display_->CurrentPalette(), display_->Work());
}
