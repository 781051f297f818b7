/*
 * Divides, rounds and maps each sample sum once per divisor, so the filters only look values up.
 */
#include "landscape/SmoothedAttribute.h"

#include "platform/Display.h"
#include "platform/Numbers.h"

SmoothedAttributes::SmoothedAttributes(float divisor) {
  const long double wideDivisor = divisor;
  for (int sum = LOWEST_SAMPLE_SUM; sum <= HIGHEST_SAMPLE_SUM; ++sum) {
    const auto colour = static_cast<std::int16_t>(RoundHalfEven(static_cast<long double>(sum) / wideDivisor));
    // Off-screen samples of -1 can make a sum negative, so indexes count from the lowest sum.
    attributes_[sum - LOWEST_SAMPLE_SUM] = static_cast<std::int8_t>(DrawnAttribute(colour));
  }
}
