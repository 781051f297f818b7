#pragma once
// A headless backend that shows the run to a recorder as the window would show it. Its
// clock is its own: drawing takes no time on it, and it moves only where the window would
// sleep, by the same pacing decisions (platform/pacing). The painting is sampled every
// 1 / RECORDED_FRAMES_PER_SECOND of that clock, from the first painting step to the start
// of the eruption; then every eruption cycle is one frame, at the window's rate of cycles.
// Keys, clock readings and stops are the plain headless backend's, so a recorded run draws
// exactly what the same run without a recorder draws.
#include <cstdint>

#include "platform/Display.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/pacing/Pacing.h"

inline constexpr double RECORDED_FRAMES_PER_SECOND = ERUPTION_CYCLES_PER_SECOND;

// Where the frames go, one call per frame in order.
class FrameRecorder {
 public:
  virtual ~FrameRecorder() = default;
  virtual void RecordFrame(const PixelGrid& pixels, const Palette& palette) = 0;
};

// Where the recording starts: with the first painting step, or just before eruption
// cycle `cycle` (from 1) reads its key, so that its first frame is that cycle's.
struct RecordingStart {
  std::uint64_t cycle = 0;  // 0: the painting
  static constexpr RecordingStart Painting() { return {0}; }
  static constexpr RecordingStart AtCycle(std::uint64_t cycle) { return {cycle}; }
};

class RecordingBackend : public HeadlessBackend {
 public:
  RecordingBackend(HeadlessScript script, RecordingStart start, FrameRecorder& recorder);

  std::uint64_t Pace() override;
  void PaintingStepBegins(const StepPlan& step) override;
  void EruptionReady() override;
  void AfterCycleKeyRead(std::uint64_t cycle) override;

  // The run has stopped: the frames still due, then the screen as it was left, when it
  // differs from the last frame (or no frame was recorded yet). Call once.
  void RunEnds();

 private:
  // The window shows the screen as it is at `now` of its clock; every painting sample
  // before then saw what it showed before.
  void ShowAt(double now);
  void Record(const PixelGrid& pixels, const Palette& palette, std::uint64_t work);

  RecordingStart start_;
  FrameRecorder& recorder_;
  PaintingPacer paintingPacer_;
  bool painting_ = false;
  bool erupting_ = false;
  double now_ = 0;

  bool sampling_ = false;         // painting frames are being taken
  std::uint64_t nextSample_ = 0;  // index of the next painting sample from the first step
  double paintingStart_ = 0;
  PixelGrid shownPixels_{};
  Palette shownPalette_{};
  std::uint64_t shownWork_ = 0;  // the display's work when shownPixels_ was brought up to date

  bool recordedAny_ = false;
  std::uint64_t lastFrameWork_ = 0;
  Palette lastFramePalette_{};
};
