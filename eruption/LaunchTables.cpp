#include "eruption/LaunchTables.h"

#include <cmath>

#include "eruption/ParticleAngles.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"

float LaunchOffsetX(std::int16_t n, float r) {
  return static_cast<float>(Angles().cosine[n] * (static_cast<long double>(r) * 2 + 1) * 5);
}

float LaunchSpeedY(std::int16_t n, float r) {
  return static_cast<float>(-std::fabs(Angles().sine[n] * (static_cast<long double>(r) * 2 + 1)));
}

void FillLaunchTables(Services& services, EruptionState& state) {
  // Entries 51..150 are never animated; their launches matter only through the random
  // numbers they use up.
  for (std::int16_t particle = 1; particle <= LAUNCH_TABLE_SIZE; ++particle) {
    LaunchParticle(services.random, state, particle, false);
  }
}
