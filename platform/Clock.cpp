#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

float SecondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
  const long hundredthsOfDay = ((hours * 60L + minutes) * 60L + seconds) * 100L + hundredths;
  return static_cast<float>(static_cast<long double>(hundredthsOfDay) / 100.0L);
}

std::array<float, 3> ClockReadingsBeforeSeed(float seedReading) {
  auto before = [seedReading](double seconds) {
    double reading = static_cast<double>(seedReading) - seconds;
    if (reading < 0) reading += 86400;
    // A moment just before midnight can round up to 86400 as a single, which the clock
    // never reads: it reads the last single of the day instead.
    const float single = static_cast<float>(reading);
    return single < 86400.0f ? single : std::nextafter(86400.0f, 0.0f);
  };
  return {before(2.0), before(0.5), seedReading};
}

float FixedSeedClock::Reading(double seconds) {
  if (taken_ == 0) {
    pauseStart_ = seconds;
    taken_ = 1;
    return readings_[0];
  }
  // The pause ends on a reading more than a second after its first.
  if (taken_ == 1 && !(seconds - pauseStart_ > 1.0)) return readings_[0];
  taken_ = std::min<std::size_t>(taken_ + 1, readings_.size());
  return readings_[taken_ - 1];
}

std::optional<float> ParseClockReading(std::string_view text) {
  std::size_t digits = 0;
  std::size_t points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  const std::string terminated(text);
  const double exact = std::strtod(terminated.c_str(), nullptr);
  const float single = std::strtof(terminated.c_str(), nullptr);
  if (!(exact >= 0 && exact < 86400 && single < 86400.0f)) return std::nullopt;
  return single;
}
