#pragma once
// The browser's screen: the picture on the page's canvas, the keys the page passes on
// (typed or tapped: web/page.mjs decides which are the program's) and the time of day
// from the browser's clock. The program's blocking flow runs as it is (the page is built
// with Asyncify): where this backend paces, it sleeps, and a sleep hands the browser its
// turn to show the canvas and to take the user's keys. The painting and the eruption
// follow the same pacing as the window; while the page is hidden, the eruption and the
// waits for a key rest without any work until it is shown again.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/pacing/Pacing.h"

class WebBackend : public Backend {
 public:
  // `seedReading` fixes the clock as the headless runner does, so that a test can compare
  // the page with the runner; without it the clock is the browser's local time of day.
  explicit WebBackend(std::optional<float> seedReading = std::nullopt);

  void Attach(const Display& display, KeyQueue& keys) override;
  std::uint64_t Pace() override;
  void IdleForKey() override;
  float SecondsSinceMidnight(bool waiting) override;
  void ShortPause() override;
  void QuestionWaits(std::optional<Question> question) override;
  void PaintingStepBegins(const StepPlan& step) override;
  void EruptionReady() override;
  void BeforeCycleKeyRead(std::uint64_t cycle) override;
  void AfterCycleKeyRead(std::uint64_t cycle) override;
  void EruptionKeyActed(KeyEffect effect, bool fireOn, bool smokeOn) override;

  // The program has ended: the page says so instead of leaving a dead canvas.
  void ShowEnded();

 private:
  void DeliverKeys();
  void Present();
  // Sleeps until `until` on the monotonic clock; always gives the browser one turn.
  void SleepUntil(double until);

  const Display* display_ = nullptr;
  KeyQueue* keys_ = nullptr;
  PaintingPacer painting_;
  EruptionPacer eruption_;
  bool erupting_ = false;
  double lastSleep_ = 0;
  double sleptSeconds_ = 0;

  std::optional<FixedClock> fixedClock_;
  float lastReading_ = 0;

  // What the page is still to be told in words of what the cycle's key did: said once the
  // key read is over (the credit once the program waits on it), before the picture shows it.
  std::optional<KeyEffect> effectToTell_;
  bool fireOn_ = false;
  bool smokeOn_ = false;

  // What the canvas holds: only what differs from it is uploaded again.
  std::uint64_t presentedWork_ = NEVER_PRESENTED;
  static constexpr std::uint64_t NEVER_PRESENTED = ~std::uint64_t{0};
  PixelGrid presentedPixels_{};
  Palette presentedPalette_{};
  // The picture in the canvas's bytes, whole: the page reads it where it lies, the
  // changed area of each upload straight from here.
  std::array<std::uint32_t, SCREEN_WIDTH * SCREEN_HEIGHT> rgba_{};
};
