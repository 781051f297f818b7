#pragma once
// The launch rule: particle n flies on the side of COS(n) and climbs at a speed scaled by
// SIN(n); one random number r in [0, 1) places each within its range.
#include <cstdint>

#include "eruption/EruptionState.h"
#include "platform/RandomSource.h"

struct Services;

// COS(n) x (2r + 1) x 5: the sign of COS(n), size in [5|COS n|, 15|COS n|).
float LaunchOffsetX(std::int16_t n, float r);
// −|SIN(n) x (2r + 1)|: in (−3|SIN n|, −|SIN n|].
float LaunchSpeedY(std::int16_t n, float r);

// Sets offsetX(n) and speedY(n) from two numbers of `random`: the offset's first unless
// `speedFirst`. The age is left as it is. Inline, so that a frame's relaunch draws from
// the generator the frame keeps in a local.
inline void LaunchParticle(RandomSource& random, EruptionState& state, std::int16_t n, bool speedFirst) {
  if (speedFirst) {
    state.speedY[n] = LaunchSpeedY(n, random.Next());
    state.offsetX[n] = LaunchOffsetX(n, random.Next());
  } else {
    state.offsetX[n] = LaunchOffsetX(n, random.Next());
    state.speedY[n] = LaunchSpeedY(n, random.Next());
  }
}

// Launches every table entry once before the first cycle: 300 random numbers.
void FillLaunchTables(Services& services, EruptionState& state);
