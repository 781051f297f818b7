#pragma once
// |cos x| in double for the ground's arguments (0 to a few thousand radians), faster than
// the library's cosine, whose general range reduction the ground does not need. Branch
// free, so that a loop over many arguments can work on several at once.
//
// Error bound, for |x| < QUICK_COSINE_LIMIT: within 6e-15 of the true |cos x|.
//   - |cos x| repeats every pi, so x is reduced by the nearest multiple m of pi
//     (|m| < 2^11) in two parts of pi: the first has 33 significant bits, so m times it is
//     exact and so is the difference (the two are within a factor 2 of each other, or m
//     is 0); m times the second rounds by under 2e-23, and what the two parts leave of
//     pi (under 2e-26) times m is under 4e-23: the reduced t, with |t| <= pi/2 + 1e-12, is
//     within one last rounding (2.3e-16) of x - m pi, which moves the cosine as much.
//   - cos t is its Taylor polynomial to t^18: the terms fall in size from t^4 on, so the
//     first one left out bounds the rest, (pi/2)^20 / 20! < 3.5e-15; Horner's rule in t^2
//     rounds nine times at partial sums below 2.5 (under 2e-15 in all), and t^2 itself
//     rounds by under 3e-16, which moves the cosine by under 1.5e-16.
// So ten times the magnitude is within 6e-14 of its true value: far inside the 1e-9 from
// a half within which the ground falls back to the extended cosine.
inline constexpr double QUICK_COSINE_LIMIT = 4096;

// The nearest whole number, ties to even, by adding and taking away 1.5 x 2^52: exact for
// anything below 2^51 in size, and branch free without SSE4.1.
inline double NearestWhole(double x) {
  constexpr double ROUNDING_SHIFT = 6755399441055744.0;
  return (x + ROUNDING_SHIFT) - ROUNDING_SHIFT;
}

// Not meaningful for |x| at or beyond the limit (or NaN), but defined: the caller decides.
inline double QuickCosineMagnitude(double x) {
  constexpr double ONE_OVER_PI = 0.31830988618379067154;
  constexpr double PI_HIGH = 3.14159265346825122833e+00;  // 33 bits
  constexpr double PI_LOW = 1.21542010130123844986e-10;
  const double m = NearestWhole(x * ONE_OVER_PI);
  const double t = (x - m * PI_HIGH) - m * PI_LOW;
  const double t2 = t * t;
  // 1/n! for the even powers, alternating in sign.
  constexpr double C2 = -1.0 / 2, C4 = 1.0 / 24, C6 = -1.0 / 720, C8 = 1.0 / 40320, C10 = -1.0 / 3628800,
                   C12 = 1.0 / 479001600, C14 = -1.0 / 87178291200.0, C16 = 1.0 / 20922789888000.0,
                   C18 = -1.0 / 6402373705728000.0;
  const double cosine =
      1 + t2 * (C2 + t2 * (C4 + t2 * (C6 + t2 * (C8 + t2 * (C10 + t2 * (C12 + t2 * (C14 + t2 * (C16 + t2 * C18))))))));
  return cosine < 0 ? -cosine : cosine;
}
