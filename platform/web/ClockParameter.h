#pragma once
// The page's `clock` query parameter: a test fixes the seed reading with ?clock=S
// (seconds since midnight, digits and at most one point), as the headless runner's
// --clock does. Anything else leaves the real clock.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A longer value is no reading at all, whatever its first bytes say.
inline constexpr std::size_t CLOCK_PARAMETER_MAX_BYTES = 30;

// The reading the whole value asks for, or nothing.
std::optional<float> ClockFromParameter(std::string_view value);

// The value of `clock` that brings back the landscape of a reading is ClockReadingText
// (platform/Clock.h).
