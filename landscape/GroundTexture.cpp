#include "landscape/GroundTexture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "landscape/QuickCosine.h"
#include "platform/Numbers.h"

namespace {

// Worked out in double, the argument (below 3000 radians on the ground) is within about
// 1e-12 of the extended one and ten times its cosine within about 1e-11 of the extended
// value (the quick cosine adds under 6e-14, QuickCosine.h). Only a value this close to a
// half could round differently; those few take the extended path.
//
// Extended means long double: x87 extended (64-bit significand) on x86-64, IEEE quad
// (113 bits, in software) on arm64 and in WebAssembly. The two differ here by about
// 1e-16. The clock's seed has 16 bits, so there are 65,536 grounds; one pixel in each of
// eight of them takes this path, and the closest of those values lies 2.6e-11 from its
// half (5.49999999997428 at column 412, row 436 of 33934.34375), so both formats round
// every one the same way. tools/compare-platforms keeps checking it.
constexpr double SAFE_DISTANCE_FROM_HALF = 1e-9;
constexpr double TRUSTED_BELOW = 0.5 - SAFE_DISTANCE_FROM_HALF;

std::int16_t ExtendedColour(std::int16_t column, std::int16_t row, float r) {
  const long double argument =
      static_cast<long double>(column) / 100.0L * static_cast<long double>(row) * static_cast<long double>(r);
  return static_cast<std::int16_t>(RoundHalfEven(std::fabs(std::cos(argument) * 10.0L)));
}

// Enough rows at a time for the loop to run over several at once, few enough to stay on
// the stack: a ground column has at most 156.
constexpr std::size_t BATCH = 64;

}  // namespace

// Where the processor has them, four rows at a time in 256-bit registers instead of two:
// the same operations on each row, so the same results. A build that cannot have its
// clones chosen before main (the thread sanitizer's) defines UGNIKALNIS_NO_PROCESSOR_CLONES.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(UGNIKALNIS_NO_PROCESSOR_CLONES)
#define ROWS_AT_ONCE_WHERE_AVAILABLE __attribute__((target_clones("avx2", "default")))
#else
#define ROWS_AT_ONCE_WHERE_AVAILABLE
#endif

ROWS_AT_ONCE_WHERE_AVAILABLE
void TextureColours(std::int16_t column, std::int16_t firstRow, std::span<const float> r,
                    std::span<std::int16_t> colours) {
  // The extended cosine is slow for arguments of thousands of radians, and the ground
  // takes about fifty thousand of them, so the double path decides all but a few. Its
  // loop has no branch and no call: each row's nearest colour and how far it may be
  // trusted, the ones too close to a half (or beyond the quick cosine's range) then
  // worked out again in extended precision.
  const double scale = column / 100.0;
  for (std::size_t start = 0; start < r.size(); start += BATCH) {
    const std::size_t count = std::min(BATCH, r.size() - start);
    const float* numbers = r.data() + start;
    double nearest[BATCH];
    double margin[BATCH];
    for (std::size_t i = 0; i < count; ++i) {
      const double row = static_cast<double>(firstRow + static_cast<int>(start + i));
      const double argument = scale * row * static_cast<double>(numbers[i]);
      const double tenfold = QuickCosineMagnitude(argument) * 10.0;
      const double rounded = NearestWhole(tenfold);
      const double fromHalf = TRUSTED_BELOW - std::fabs(tenfold - rounded);
      const double inRange = QUICK_COSINE_LIMIT - std::fabs(argument);
      nearest[i] = rounded;
      margin[i] = fromHalf < inRange ? fromHalf : inRange;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto row = static_cast<std::int16_t>(firstRow + static_cast<int>(start + i));
      colours[start + i] =
          margin[i] > 0 ? static_cast<std::int16_t>(nearest[i]) : ExtendedColour(column, row, numbers[i]);
    }
  }
}

std::int16_t TextureColour(std::int16_t column, std::int16_t row, float r) {
  std::int16_t colour = 0;
  TextureColours(column, row, std::span(&r, 1), std::span(&colour, 1));
  return colour;
}
