#include "smoothing/SmoothedAttribute.h"

#include <cmath>

#include "platform/Display.h"

SmoothedAttributes::SmoothedAttributes(float divisor) {
  const long double wideDivisor = divisor;
  for (int sum = LOWEST_SAMPLE_SUM; sum <= HIGHEST_SAMPLE_SUM; ++sum) {
    // lrint rounds in the current mode, ties to even, as RoundHalfEven does, but in one
    // instruction: the library's nearbyint saves and restores the whole FPU state.
    const auto colour = static_cast<std::int16_t>(std::lrint(static_cast<long double>(sum) / wideDivisor));
    attributes_[sum - LOWEST_SAMPLE_SUM] = static_cast<std::int8_t>(DrawnAttribute(colour));
  }
}
