#include "eruption/ParticleAngles.h"

#include <cmath>

namespace {

ParticleAngles TakeAngles() {
  ParticleAngles angles;
  for (int n = 1; n <= LAUNCH_TABLE_SIZE; ++n) {
    // The number enters as a single, which holds every n exactly.
    const long double angle = static_cast<float>(n);
    angles.cosine[n] = std::cos(angle);
    angles.sine[n] = std::sin(angle);
  }
  for (int n = 1; n <= PARTICLE_COUNT; ++n) {
    angles.driftCosine[n] = std::cos(static_cast<long double>(n) / 10);
  }
  return angles;
}

}  // namespace

const ParticleAngles& Angles() {
  static const ParticleAngles angles = TakeAngles();
  return angles;
}
