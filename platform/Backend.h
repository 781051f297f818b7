#pragma once
// The outside world of the services: where keys come from, what time it is, and how the
// screen is shown and paced. The window backend realises it with SDL2, the page with the
// browser, the headless one in memory for tests and tools; the picture code never sees
// any of them, only the services. It holds only what a shown screen needs: a scripted
// run's keys at exact polls are handed to the key queue (Keyboard.h) as data, and the
// queue types them itself. Any hook may throw BreakSignal when the user asks to break.
#include <cstdint>
#include <limits>
#include <optional>

class Display;
class KeyQueue;

// How the program wants one painting step shown: a share of the painting time and the
// work the step does in it, so that a backend can let the picture grow at an even pace.
// The program owns the plan of its steps (app/PaintingPlan.h); a backend only follows it.
struct StepPlan {
  double seconds;              // the step's share of the painting time
  std::uint64_t expectedWork;  // drawing operations the step usually does
  bool holdForShare;           // stay on screen for the whole share even when done early
  // A first part of the step paced on its own: its first `leadWork` units take
  // `leadSeconds` of the share (the ground's columns, which are few beside its smoothing).
  std::uint64_t leadWork = 0;
  double leadSeconds = 0;
};

// The two questions at the start, asked on the screen in the program's own language.
enum class Question { RealMoon, ColoursMayChange };

// What the eruption's key read did, as the key handling knows it: the fire (and its
// palette) or the smoke switched, a fire key that leaves the colours as they are (the
// second answer was no), or the credit line shown.
enum class KeyEffect { FireSwitched, ColoursStay, SmokeSwitched, CreditShown };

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

  // The program waits for the answer to `question`, which is on the screen; nothing once
  // the answer is taken. A window may give the question's meaning in another language,
  // where the picture itself cannot.
  virtual void QuestionWaits(std::optional<Question> /*question*/) {}

  // The second answer is known, asked or given beforehand: whether the fire key may change
  // the colours. A backend that names the keys says that z does nothing when it may not.
  virtual void ColoursMayChange(bool /*mayChange*/) {}

  // The main sequence is about to run a painting step planned as `step`.
  virtual void PaintingStepBegins(const StepPlan& /*step*/) {}

  // Milestones of the eruption, where a shown screen ends the painting's pace, delivers
  // typed keys for the cycle's key read and then paces and presents the cycle. The cycle
  // count starts at 1.
  virtual void EruptionReady() {}
  virtual void BeforeCycleKeyRead(std::uint64_t /*cycle*/) {}
  virtual void AfterCycleKeyRead(std::uint64_t /*cycle*/) {}

  // The key just read in the eruption did `effect`; `fireOn` and `smokeOn` are the
  // switches as it left them. A backend that tells in words what the picture shows says
  // so; nothing is called for a key that does nothing.
  virtual void EruptionKeyActed(KeyEffect /*effect*/, bool /*fireOn*/, bool /*smokeOn*/) {}
};
