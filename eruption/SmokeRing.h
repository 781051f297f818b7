#pragma once
// The ring remembers the last 1550 dots, one slot per frame. When a slot comes round
// again its old dot is painted over in glow, smoke or black, so trails keep a fixed
// length, glow gathers above the crater and a smoke column builds up. Because the ring
// holds exactly 31 cycles, particle n always meets its own dot of 31 cycles before.
#include <cmath>
#include <cstdint>

#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"
#include "platform/RandomSource.h"

inline constexpr float GLOW_COLOUR = 12;
inline constexpr float SMOKE_COLOUR = 8;
inline constexpr float ERASED_COLOUR = 0;

// The column stands on the crater's x as the picture was drawn, not on craterX.
inline constexpr long double SMOKE_AXIS_X = 190;

// Less than 10 pixels either side of the crater's axis and lower on the screen than
// 30 + 20 r pixels above the crater point. The three tests are all made, with no early way
// out: where the dots lie is the random numbers' doing, and a branch for each test would
// often be mispredicted.
inline bool InGlowZone(const EruptionSettings& settings, float ringX, float ringY, float r) {
  const long double x = ringX;
  return (x > static_cast<long double>(settings.craterX) - 10) & (x < static_cast<long double>(settings.craterX) + 10) &
         (ringY > static_cast<long double>(settings.craterY) - 30 - static_cast<long double>(r) * 20);
}

// Less than 15 r + 5 pixels from the smoke's axis at x 190, at any height.
inline bool InSmokeBand(float ringX, float r) {
  return std::fabs(SMOKE_AXIS_X - ringX) < static_cast<long double>(r) * 15 + 5;
}

// The slot after `slot`: 1 after 1550 (and after the 0 the ring starts from).
inline std::int16_t NextRingSlot(std::int16_t slot) {
  return slot >= SMOKE_RING_SIZE ? std::int16_t{1} : static_cast<std::int16_t>(slot + 1);
}

// The colour for the old dot at (ringX, ringY) under the switches as they are now. Draws
// one number always and a second while the smoke is on. Inline, so that the frame's
// generator stays where the frame keeps it.
inline float ChooseRingColour(RandomSource& random, const EruptionSettings& settings, float ringX, float ringY) {
  const float glowDraw = random.Next();
  const bool glows = settings.fireSwitch & InGlowZone(settings, ringX, ringY, glowDraw);
  bool smokes = false;
  if (settings.smokeSwitch) smokes = InSmokeBand(ringX, random.Next());
  return glows ? GLOW_COLOUR : smokes ? SMOKE_COLOUR : ERASED_COLOUR;
}
