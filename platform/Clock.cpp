#include "platform/Clock.h"

float SecondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
  const long hundredthsOfDay = ((hours * 60L + minutes) * 60L + seconds) * 100L + hundredths;
  return static_cast<float>(static_cast<long double>(hundredthsOfDay) / 100.0L);
}

std::array<float, 3> ClockReadingsBeforeSeed(float seedReading) {
  auto before = [seedReading](double seconds) {
    double reading = static_cast<double>(seedReading) - seconds;
    if (reading < 0) reading += 86400;
    return static_cast<float>(reading);
  };
  return {before(2.0), before(0.5), seedReading};
}

