#include "platform/web/ClockParameter.h"

#include <array>
#include <cstdio>

#include "platform/Clock.h"

std::optional<float> ClockFromParameter(std::string_view value) {
  if (value.size() > CLOCK_PARAMETER_MAX_BYTES) return std::nullopt;
  return ParseClockReading(value);
}

std::string ClockParameterFor(float reading) {
  std::array<char, CLOCK_PARAMETER_MAX_BYTES + 1> text{};
  // Nine significant digits always read back as the same single; a reading below 86400
  // has five before the point, so nine decimals are more than enough.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    std::snprintf(text.data(), text.size(), "%.*f", decimals, static_cast<double>(reading));
    if (ClockFromParameter(text.data()) == reading) return text.data();
  }
  return text.data();
}
