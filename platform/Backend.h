#pragma once
// The outside world of the services: where keys come from, what time it is, and how the
// screen is shown and paced. The window backend realises it with SDL2, the headless one
// in memory for tests and tools; the picture code never sees either, only the services.
// Any hook may throw BreakSignal when the user asks to break.
#include <cstdint>
#include <limits>

class Display;
class KeyQueue;

// The painting steps in the order the main sequence runs them, so that a backend can
// give each its own share of the painting time.
enum class PaintingStep { Ground, Volcano, HintAndSmoothing, CalmPalette, Stars, Moon };

inline constexpr std::uint64_t NEVER_AGAIN = std::numeric_limits<std::uint64_t>::max();

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once, before anything is drawn: the screen to show and the queue to fill.
  virtual void Attach(const Display& display, KeyQueue& keys) = 0;

  // The display has done more drawing work. The backend may deliver typed keys, present
  // and sleep to pace the painting; it answers after how many more units of work it
  // wants to be called again (NEVER_AGAIN: not at all).
  virtual std::uint64_t Pace() = 0;

  // The program polls for a key, finds none, and has drawn nothing since its last poll:
  // it is only waiting. A window sleeps until an event arrives or a short time passes.
  virtual void IdleForKey() = 0;

  // The local time of day in seconds since midnight. `waiting` is true when nothing
  // was drawn since the previous reading, so the program is only watching the clock.
  virtual float SecondsSinceMidnight(bool waiting) = 0;

  // The pause before the fatal-error screen waits for its key.
  virtual void ShortPause() {}

  // The main sequence is about to run a painting step.
  virtual void PaintingStepBegins(PaintingStep /*step*/) {}

  // Milestones of the eruption. The cycle count starts at 1.
  virtual void EruptionReady() {}
  virtual void BeforeCycleKeyRead(std::uint64_t /*cycle*/) {}
  virtual void AfterCycleKeyRead(std::uint64_t /*cycle*/) {}
};
