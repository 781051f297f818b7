#pragma once
// A particle's number is also its angle in radians. The cosines and sines of the numbers
// are fixed, so they are taken once, in extended precision, and looked up per frame:
// the values are the ones cosl and sinl give each time.
#include <array>

#include "eruption/EruptionState.h"

struct ParticleAngles {
  std::array<long double, LAUNCH_TABLE_SIZE + 1> cosine{};       // COS(n)
  std::array<long double, LAUNCH_TABLE_SIZE + 1> sine{};         // SIN(n)
  std::array<long double, PARTICLE_COUNT + 1> driftCosine{};  // COS(n / 10)
};

const ParticleAngles& Angles();
