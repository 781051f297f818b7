#pragma once
// What the filter leaves on the screen for each possible sum of its ten samples: the
// sum divided by the divisor, rounded half to even, as the screen keeps it (its low 8
// bits, anything above 15 as 15). Worked out once per use of the filter: the same
// division and rounding as for each pixel, but 161 times instead of hundreds of thousands.
#include <array>
#include <cstdint>

// Ten samples of -1..15 sum to -10..150.
inline constexpr int LOWEST_SAMPLE_SUM = -10;
inline constexpr int HIGHEST_SAMPLE_SUM = 150;

class SmoothedAttributes {
 public:
  explicit SmoothedAttributes(float divisor);
  std::int8_t For(int sum) const { return attributes_[sum - LOWEST_SAMPLE_SUM]; }

 private:
  std::array<std::int8_t, HIGHEST_SAMPLE_SUM - LOWEST_SAMPLE_SUM + 1> attributes_{};
};
