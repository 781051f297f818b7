#pragma once
// The local time of day, in seconds since midnight as a single: 0 <= t < 86400.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Activity.h"

// (((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths) / 100, as a single.
float SecondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// The readings of a run whose seed reading is fixed in advance (tests, tools, the web
// page's test mode): two pause readings 1.5 s apart, then the seed reading itself, so
// the clock never runs backwards, wrapped at midnight.
std::array<float, 3> ClockReadingsBeforeSeed(float seedReading);

// A clock reading fixed in advance, as the headless runner's --clock and the web page's
// ?clock= give it: seconds since midnight written as digits with at most one point,
// 0 <= S < 86400 both exactly and once stored as a single. Anything else is no reading.
std::optional<float> ParseClockReading(std::string_view text);

// The inverse: the fewest decimals that ParseClockReading reads back as exactly the same
// single, so that a shared link, a title or a file name brings back the same landscape and
// still looks like the time it was taken.
std::string ClockReadingText(float reading);

// A clock whose readings are fixed in advance: the headless runner's and the tests' (any
// readings), and the web page's test mode (those before a seed). It gives them in turn;
// past the last it has nothing to say, and the backend ends the run there. Repeating the
// last reading would leave a loop that watches the clock, as the pause does, spinning
// for ever; made-up readings would be a clock of its own.
class FixedClock {
 public:
  explicit FixedClock(std::vector<float> readings) : readings_(std::move(readings)) {}

  // The next reading, or nothing once all have been read.
  std::optional<float> NextReading() {
    if (taken_ >= readings_.size()) return std::nullopt;
    return readings_[taken_++];
  }
  std::size_t ReadingsTaken() const { return taken_; }

 private:
  std::vector<float> readings_;
  std::size_t taken_ = 0;
};

// A window's clock when the seed reading is given (--clock S): the runner's readings
// (ClockReadingsBeforeSeed), each once as FixedClock gives them, so the landscape is the
// runner's for S. The pause that watches them still takes its real time: the reading
// after the pause's first is due only once a second has passed since it.
class FixedSeedClock {
 public:
  explicit FixedSeedClock(float seedReading);

  // How long from `seconds` of a steady clock until the next reading is due.
  double SecondsUntilNextReading(double seconds) const;
  // The next reading, taken at `seconds`; nothing once all have been read.
  std::optional<float> NextReading(double seconds);
  float SeedReading() const { return seedReading_; }

 private:
  FixedClock readings_;
  float seedReading_;
  double pauseStart_ = 0;  // when the first reading was taken
};

class Clock {
 public:
  // Each reading tells the backend whether `activity` saw no work since the last one.
  Clock(Backend& backend, Activity& activity) : backend_(backend), activity_(activity) {}
  float SecondsSinceMidnight() { return backend_.SecondsSinceMidnight(activity_.ClockReadingIsIdle()); }

 private:
  Backend& backend_;
  Activity& activity_;
};
