/*
 * Handles one ring slot in steps that share ringSlot and ringColour in the state: advance, choose
 * the old dot's colour, repaint it, record the new particle. Recording comes last because it
 * overwrites the position the two steps before it read.
 */
#include "eruption/SmokeRing.h"

#include <cmath>

#include "eruption/Dot.h"
#include "platform/RandomSource.h"

namespace {

// The column stands on the crater's x as the picture was drawn, not on craterX.
constexpr long double SMOKE_AXIS_X = 190;

}  // namespace

bool InGlowZone(const EruptionSettings& settings, float ringX, float ringY, float r) {
  const long double x = ringX;
  // With the crater at (190, 230) and r = 0.5, x must lie strictly between 180 and 200 and ringY
  // above 190.
  return x > static_cast<long double>(settings.craterX) - 10 && x < static_cast<long double>(settings.craterX) + 10 &&
         ringY > static_cast<long double>(settings.craterY) - 30 - static_cast<long double>(r) * 20;
}

bool InSmokeBand(float ringX, float r) {
  return std::fabs(SMOKE_AXIS_X - ringX) < static_cast<long double>(r) * 15 + 5;
}

void AdvanceRingSlot(EruptionState& state) {
  ++state.ringSlot;
  // Slot 1551 becomes 1, not 0, because entry 0 is unused.
  if (state.ringSlot > SMOKE_RING_SIZE) state.ringSlot = 1;
}

void ChooseRingColour(RandomSource& random, EruptionState& state, const EruptionSettings& settings) {
  const float x = state.ringX[state.ringSlot];
  const float y = state.ringY[state.ringSlot];
  const float glowDraw = random.Next();
  state.ringColour = InGlowZone(settings, x, y, glowDraw) ? GLOW_COLOUR : ERASED_COLOUR;
  if (settings.fireSwitch < 0) state.ringColour = ERASED_COLOUR;
  // The second number is drawn only while the smoke is on, so the switch also shifts every later
  // draw.
  if (settings.smokeSwitch > 0) {
    const float smokeDraw = random.Next();
    if (InSmokeBand(x, smokeDraw) && state.ringColour == ERASED_COLOUR) state.ringColour = SMOKE_COLOUR;
  }
}

void RepaintRingSlot(Display& display, const EruptionState& state) {
  DrawDot(display, state, state.ringX[state.ringSlot], state.ringY[state.ringSlot], state.ringColour);
}

void RecordParticle(EruptionState& state) {
  state.ringX[state.ringSlot] = state.particleX;
  state.ringY[state.ringSlot] = state.particleY;
}
