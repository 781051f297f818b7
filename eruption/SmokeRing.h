#pragma once
// The ring remembers the last 1550 dots, one slot per frame. When a slot comes round
// again its old dot is painted over in glow, smoke or black, so trails keep a fixed
// length, glow gathers above the crater and a smoke column builds up. Because the ring
// holds exactly 31 cycles, particle n always meets its own dot of 31 cycles before.
#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"

class Display;
class RandomSource;

inline constexpr float GLOW_COLOUR = 12;
inline constexpr float SMOKE_COLOUR = 8;
inline constexpr float ERASED_COLOUR = 0;

// Less than 10 pixels either side of the crater's axis and lower on the screen than
// 30 + 20 r pixels above the crater point.
bool InGlowZone(const EruptionSettings& settings, float ringX, float ringY, float r);
// Less than 15 r + 5 pixels from the smoke's axis at x 190, at any height.
bool InSmokeBand(float ringX, float r);

// The next slot, 1 after 1550.
void AdvanceRingSlot(EruptionState& state);
// The colour for the current slot's old dot under the switches as they are now. Draws
// one number always and a second while the smoke is on.
void ChooseRingColour(RandomSource& random, EruptionState& state, const EruptionSettings& settings);
void RepaintRingSlot(Display& display, const EruptionState& state);
// The current particle's dot becomes the slot's.
void RecordParticle(EruptionState& state);
