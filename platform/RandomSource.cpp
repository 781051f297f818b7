/*
 * Mixes a seed into the state's upper 16 bits; the low byte stays, so reseeding depends on earlier
 * draws.
 */
#include "platform/RandomSource.h"

#include <bit>

void RandomSource::Seed(double seed) {
  const auto pattern = std::bit_cast<std::uint64_t>(seed);
  const auto mixed = static_cast<std::uint32_t>(((pattern >> 32) ^ (pattern >> 48)) & 0xFFFF);
  state_ = (mixed << 8) | (state_ & 0xFF);
}
