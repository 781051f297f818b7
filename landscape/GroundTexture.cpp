#include "landscape/GroundTexture.h"

#include <cmath>

#include "landscape/QuickCosine.h"
#include "platform/Numbers.h"

namespace {

// Worked out in double, the argument (below 3000 radians on the ground) is within about
// 1e-12 of the extended one and ten times its cosine within about 1e-11 of the extended
// value (the quick cosine adds under 4e-15, QuickCosine.h). Only a value this close to a
// half could round differently; those few take the extended path.
//
// Extended means long double: x87 extended (64-bit significand) on x86-64, IEEE quad
// (113 bits, in software) on arm64 and in WebAssembly. The two differ here by about
// 1e-16. The clock's seed has 16 bits, so there are 65,536 grounds; one pixel in each of
// eight of them takes this path, and the closest of those values lies 2.6e-11 from its
// half (5.49999999997428 at column 412, row 436 of 33934.34375), so both formats round
// every one the same way. tools/compare-platforms keeps checking it.
constexpr double SAFE_DISTANCE_FROM_HALF = 1e-9;

}  // namespace

std::int16_t TextureColour(std::int16_t column, std::int16_t row, float r) {
  // The extended cosine is slow for arguments of thousands of radians, and the ground
  // takes about fifty thousand of them.
  const double quick = std::fabs(QuickCosine(column / 100.0 * row * r) * 10.0);
  const double nearest = std::floor(quick + 0.5);
  if (std::fabs(std::fabs(quick - nearest) - 0.5) > SAFE_DISTANCE_FROM_HALF) {
    return static_cast<std::int16_t>(nearest);
  }
  const long double argument =
      static_cast<long double>(column) / 100.0L * static_cast<long double>(row) * static_cast<long double>(r);
  return static_cast<std::int16_t>(RoundHalfEven(std::fabs(std::cos(argument) * 10.0L)));
}
