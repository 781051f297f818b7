#pragma once
// The local time of day, in seconds since midnight as a single: 0 <= t < 86400.
#include <array>
#include <cstdint>

#include "platform/Activity.h"

// (((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths) / 100, as a single.
float SecondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// The readings of a run whose seed reading is fixed in advance (tests, tools, the web
// page's test mode): two pause readings 1.5 s apart, then the seed reading itself, so
// the clock never runs backwards, wrapped at midnight.
std::array<float, 3> ClockReadingsBeforeSeed(float seedReading);

class Clock {
 public:
  // Each reading tells the backend whether `activity` saw no work since the last one.
  Clock(Backend& backend, Activity& activity) : backend_(backend), activity_(activity) {}
  float SecondsSinceMidnight() { return backend_.SecondsSinceMidnight(activity_.ClockReadingIsIdle()); }

 private:
  Backend& backend_;
  Activity& activity_;
};
