#pragma once
// Rounding rules shared by every part of the picture. Expressions are evaluated in
// long double (x87 extended) and stored in float where the picture's variables are
// single; conversions to integers round to nearest with ties to even.
#include <cmath>
#include <cstdint>

#include "platform/ProgramEnd.h"

// Nearest integer, ties to even (the FPU's default rounding mode).
inline long double RoundHalfEven(long double value) { return std::nearbyintl(value); }

// A computed value handed on as a 16-bit integer: out of range (or NaN) is an Overflow.
inline std::int16_t ToInt16(long double value, const char* where) {
  const long double rounded = RoundHalfEven(value);
  if (!(rounded >= -32768.0L && rounded <= 32767.0L)) RaiseFatalError(OVERFLOW_MESSAGE, where);
  return static_cast<std::int16_t>(rounded);
}
