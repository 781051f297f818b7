/*
 * Parses a query value as a clock reading; 31 bytes or more give nothing, unparsed.
 */
#include "platform/web/ClockParameter.h"

#include "platform/Clock.h"

std::optional<float> ClockFromParameter(std::string_view value) {
  if (value.size() > CLOCK_PARAMETER_MAX_BYTES) return std::nullopt;
  return ParseClockReading(value);
}
