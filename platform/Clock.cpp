#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

namespace {

// The pause ends on the first reading more than a second after its start; the real
// clock's hundredths put that a hundredth past the second.
constexpr double PAUSE_SECONDS = 1.01;

std::vector<float> ReadingsFor(float seedReading) {
  const std::array<float, 3> readings = ClockReadingsBeforeSeed(seedReading);
  return {readings.begin(), readings.end()};
}

}  // namespace

FixedSeedClock::FixedSeedClock(float seedReading) : readings_(ReadingsFor(seedReading)), seedReading_(seedReading) {}

double FixedSeedClock::SecondsUntilNextReading(double seconds) const {
  if (readings_.ReadingsTaken() != 1) return 0;
  return std::max(0.0, pauseStart_ + PAUSE_SECONDS - seconds);
}

std::optional<float> FixedSeedClock::NextReading(double seconds) {
  if (readings_.ReadingsTaken() == 0) pauseStart_ = seconds;
  return readings_.NextReading();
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

std::string ClockReadingText(float reading) {
  // Decimal digits by hand rather than through printf or to_chars, whose floating-point
  // formatting would add a tenth to the page's program. A reading below 86400 carries 24
  // bits; times 10^9 it needs at most 54, so the product is exact in long double and
  // rounds once.
  std::string text;
  std::uint64_t scale = 1;
  for (int decimals = 0; decimals <= 9; ++decimals, scale *= 10) {
    const auto scaled = static_cast<std::uint64_t>(std::nearbyint(static_cast<long double>(reading) * scale));
    text.clear();
    for (std::uint64_t rest = scaled, place = 0; rest > 0 || place <= static_cast<std::uint64_t>(decimals);
         rest /= 10, ++place) {
      if (decimals > 0 && place == static_cast<std::uint64_t>(decimals)) text.insert(text.begin(), '.');
      text.insert(text.begin(), static_cast<char>('0' + rest % 10));
    }
    if (ParseClockReading(text) == reading) return text;
  }
  return text;
}
