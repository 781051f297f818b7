#pragma once
// The local time of day, in seconds since midnight as a single: 0 <= t < 86400.
#include <cstdint>

class Backend;
class Display;

// (((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths) / 100, as a single.
float SecondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

class Clock {
 public:
  Clock(Backend& backend, const Display& display);
  float SecondsSinceMidnight();

 private:
  Backend& backend_;
  const Display& display_;
  std::uint64_t workAtLastReading_ = ~std::uint64_t{0};
};
