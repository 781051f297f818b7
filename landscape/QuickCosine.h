#pragma once
// A cosine in double for the ground's arguments (0 to a few thousand radians), faster
// than the library's, whose general range reduction the ground does not need.
//
// Error bound, for |x| < QUICK_COSINE_LIMIT: within 4e-16 of the true cosine of x.
//   - x is reduced by the nearest multiple k of pi/2 (|k| < 2^12) in two parts of pi/2:
//     the first has 33 significant bits, so k times it is exact and so is the difference
//     (the two are within a factor 2 of each other); k times the second rounds by under
//     3e-23, and what the two parts leave of pi/2 (under 7e-27) times k is under 3e-23:
//     the reduced t, with |t| <= pi/4 + 1e-12, is within one last rounding (6e-17) of
//     x - k pi/2.
//   - cos t and sin t are Taylor polynomials to t^18 and t^19: the first term left out is
//     below (pi/4)^20 / 20! < 4e-21; Horner's rule in t^2 adds at most a few roundings
//     (under 2e-16) at results of magnitude up to 1.
// So ten times the cosine is within 4e-15 of its true value: far inside the 1e-9 from a
// half within which the ground falls back to the extended cosine.
#include <cmath>

inline constexpr double QUICK_COSINE_LIMIT = 4096;

inline double QuickCosine(double x) {
  if (!(std::fabs(x) < QUICK_COSINE_LIMIT)) return std::cos(x);
  constexpr double TWO_OVER_PI = 0.63661977236758134308;
  constexpr double PI_OVER_TWO_HIGH = 1.57079632673412561417e+00;  // 33 bits
  constexpr double PI_OVER_TWO_LOW = 6.07710050650619224932e-11;
  // Rounded to the nearest integer, ties to even, by adding and taking away 1.5 x 2^52:
  // exact for anything below 2^51, and a call fewer than nearbyint without SSE4.1.
  constexpr double ROUNDING_SHIFT = 6755399441055744.0;
  const double k = (x * TWO_OVER_PI + ROUNDING_SHIFT) - ROUNDING_SHIFT;
  const double t = (x - k * PI_OVER_TWO_HIGH) - k * PI_OVER_TWO_LOW;
  const double t2 = t * t;
  // 1/n! for the even and the odd powers.
  constexpr double C2 = -1.0 / 2, C4 = 1.0 / 24, C6 = -1.0 / 720, C8 = 1.0 / 40320, C10 = -1.0 / 3628800,
                   C12 = 1.0 / 479001600, C14 = -1.0 / 87178291200.0, C16 = 1.0 / 20922789888000.0,
                   C18 = -1.0 / 6402373705728000.0;
  constexpr double S3 = -1.0 / 6, S5 = 1.0 / 120, S7 = -1.0 / 5040, S9 = 1.0 / 362880, S11 = -1.0 / 39916800,
                   S13 = 1.0 / 6227020800.0, S15 = -1.0 / 1307674368000.0, S17 = 1.0 / 355687428096000.0,
                   S19 = -1.0 / 121645100408832000.0;
  const double cosine =
      1 + t2 * (C2 + t2 * (C4 + t2 * (C6 + t2 * (C8 + t2 * (C10 + t2 * (C12 + t2 * (C14 + t2 * (C16 + t2 * C18))))))));
  const double sine =
      t +
      t * t2 * (S3 + t2 * (S5 + t2 * (S7 + t2 * (S9 + t2 * (S11 + t2 * (S13 + t2 * (S15 + t2 * (S17 + t2 * S19))))))));
  // cos(t + k pi/2) by the quarter turn k falls in.
  switch (static_cast<long>(k) & 3) {
    case 0: return cosine;
    case 1: return -sine;
    case 2: return -cosine;
    default: return sine;
  }
}
