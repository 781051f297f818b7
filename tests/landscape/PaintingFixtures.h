#pragma once
// Fixtures for the painting steps: a screen filled with one attribute, a backend that
// acts at a chosen unit of drawing work, and an exact picture comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/Program.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/TestSupport.h"

// The attribute at an integer point, −1 off the screen.
inline int At(const Display& display, int x, int y) {
  return display.GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

inline void Put(Display& display, int x, int y, int colour) {
  display.SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour));
}

inline void FillScreen(Display& display, std::int16_t colour) {
  display.FillBox(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, colour);
}

// Thrown by WorkWatchBackend to stop a run in the middle of a painting step.
struct WorkLimitReached {};

// Counts units of drawing work (one per SetPixel, DrawLine, ...) from the moment it is
// armed. At unit `keyAt` it queues a key, as if typed while that unit was drawn; after
// unit `stopAfter` it stops the run.
class WorkWatchBackend : public HeadlessBackend {
 public:
  std::uint64_t Pace() override {
    if (!armed_) return 1;
    ++work_;
    if (keyAt_ && work_ == *keyAt_) keys_->Push(KeyString::Character('q'));
    if (stopAfter_ && work_ == *stopAfter_) throw WorkLimitReached{};
    return 1;
  }
  void Arm(std::optional<std::uint64_t> keyAt, std::optional<std::uint64_t> stopAfter = {}) {
    armed_ = true;
    work_ = 0;
    keyAt_ = keyAt;
    stopAfter_ = stopAfter;
  }
  std::uint64_t Work() const { return work_; }

 private:
  bool armed_ = false;
  std::uint64_t work_ = 0;
  std::optional<std::uint64_t> keyAt_;
  std::optional<std::uint64_t> stopAfter_;
};

struct WatchedRun {
  WatchedRun() : program(std::make_unique<Program>(backend)) { display().SetGraphicsMode(); }
  Services& services() { return program->services; }
  Display& display() { return program->services.display; }
  RandomSource& random() { return program->services.random; }

  WorkWatchBackend backend;
  std::unique_ptr<Program> program;
};

// Exact comparison that names the first pixel (row by row) where the pictures differ.
inline ::testing::AssertionResult SamePicture(const PixelGrid& actual, const PixelGrid& expected) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int index = y * SCREEN_WIDTH + x;
      if (actual[index] != expected[index]) {
        return ::testing::AssertionFailure()
               << "first difference at " << Pixel(x, y) << ": " << int{actual[index]} << " instead of "
               << int{expected[index]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}
