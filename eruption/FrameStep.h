#pragma once
// One frame of the eruption serves one particle: it ages it, places it on its path,
// colours it, relaunches it once it leaves the plume around the crater, lets the smoke
// ring repaint an old dot and draws the particle as a dot.
#include <cstdint>

#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"

struct Services;

// The colour after the age rules: 4 young, 14 in middle age, ash when old. At exactly 10
// and 30 no rule applies and `previous` (the previous frame's colour) stands.
float ColourForAge(float age, float previous, float ashColour);

// Where particle n stands at its current age, with `jitter` the frame's first number.
float ParticleX(const EruptionState& state, const EruptionSettings& settings, std::int16_t n, float jitter);
float ParticleY(const EruptionState& state, const EruptionSettings& settings, std::int16_t n);

// The plume's edges at height particleY, each with its own random number r. The plume
// widens upwards by 1400 / (particleY + 1) on either side.
long double RightEdge(const EruptionSettings& settings, float particleY, float r);
long double LeftEdge(const EruptionSettings& settings, float particleY, float r);
long double TopEdge(float r);

// The frame of particle n (1..50).
void StepFrame(Services& services, EruptionState& state, const EruptionSettings& settings, std::int16_t n);
