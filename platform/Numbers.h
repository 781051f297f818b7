#pragma once
// Rounding rules shared by every part of the picture. Expressions are evaluated in
// long double (x87 extended) and stored in float where the picture's variables are
// single; conversions to integers round to nearest with ties to even.
//
// long double is x87 extended on x86-64, the picture's own precision. On arm64 and in
// WebAssembly it is IEEE quad, computed in software: wider, so a value could only round
// differently where it lies within about 1e-16 of a half or of a float's rounding
// boundary. No value the picture computes does (every seed and the eruption scripts of
// tools/compare-platforms give byte-identical screens); a value that came that close
// would need working out precisely enough to tell on which side x87 puts it.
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

// The same for a single, without the extended unit: a single rounds into 16 bits, ties to
// even, exactly when it lies in [-32768.5, 32767.5), and lrint then rounds it as the
// extended rounding would (the current mode, ties to even), in one instruction.
inline std::int16_t ToInt16(float value, const char* where) {
  if (!(value >= -32768.5f && value < 32767.5f)) RaiseFatalError(OVERFLOW_MESSAGE, where);
  return static_cast<std::int16_t>(std::lrint(value));
}
