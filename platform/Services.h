#pragma once
// The services every part of the picture works through, bundled for one run. Built
// fresh for each run (a test builds its own), attached to one backend.
#include "platform/Activity.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keyboard.h"
#include "platform/RandomSource.h"

struct Services {
  explicit Services(Backend& outside)
      : backend(outside), activity(outside), display(activity), keyboard(outside, activity), clock(outside, activity) {
    backend.Attach(display, keyboard.Queue());
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Backend& backend;
  Activity activity;  // the one shared by the services below, owned here (Activity.h)
  Display display;
  Keyboard keyboard;
  Clock clock;
  RandomSource random;
};

// Shows the failure on the screen, waits for one key and ends the program.
[[noreturn]] void FatalError(Services& services, const char* message, const char* where);
// The break key: the queue emptied, "*Break*", then the rest of FatalError's screen.
[[noreturn]] void BreakProgram(Services& services);
