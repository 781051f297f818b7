#include "platform/web/ClockParameter.h"

#include <cmath>
#include <cstdint>

#include "platform/Clock.h"

std::optional<float> ClockFromParameter(std::string_view value) {
  if (value.size() > CLOCK_PARAMETER_MAX_BYTES) return std::nullopt;
  return ParseClockReading(value);
}

std::string ClockParameterFor(float reading) {
  // Decimal digits by hand rather than through printf, whose floating-point formatting
  // would add a tenth to the page's program. A reading below 86400 carries 24 bits; times
  // 10^9 it needs at most 54, so the product is exact in long double and rounds once.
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
    if (ClockFromParameter(text) == reading) return text;
  }
  return text;
}
