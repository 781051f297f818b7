#include "eruption/FrameStep.h"

#include "eruption/Dot.h"
#include "eruption/LaunchTables.h"
#include "eruption/ParticleAngles.h"
#include "eruption/SmokeRing.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

namespace {

constexpr std::int16_t FIRST_PALE_PARTICLE = 40;  // particles from here on are ash-pale
constexpr float DARK_ASH = 8;
constexpr float PALE_ASH = 7;
constexpr float YOUNG_COLOUR = 4;
constexpr float MIDDLE_AGE_COLOUR = 14;
constexpr long double YOUNG_UNTIL = 10;
constexpr long double OLD_FROM = 30;
constexpr long double PLUME_MARGIN = 20;
constexpr long double PLUME_WIDENING = 1400;

void Relaunch(RandomSource& random, EruptionState& state, std::int16_t n, bool speedFirst) {
  state.age[n] = 0;
  LaunchParticle(random, state, n, speedFirst);
}

}  // namespace

float ColourForAge(float age, float previous, float ashColour) {
  float colour = previous;
  if (age < YOUNG_UNTIL) colour = YOUNG_COLOUR;
  if (age < OLD_FROM && age > YOUNG_UNTIL) colour = MIDDLE_AGE_COLOUR;
  if (age > OLD_FROM) colour = ashColour;
  return colour;
}

float ParticleX(const EruptionState& state, const EruptionSettings& settings, std::int16_t n, float jitter) {
  const long double drift = static_cast<long double>(state.age[n]) / 8 * Angles().driftCosine[n];
  return static_cast<float>(static_cast<long double>(state.offsetX[n]) + settings.craterX +
                            static_cast<long double>(jitter) * 10 + drift);
}

float ParticleY(const EruptionState& state, const EruptionSettings& settings, std::int16_t n) {
  return static_cast<float>(static_cast<long double>(state.age[n]) * state.speedY[n] + settings.craterY);
}

long double RightEdge(const EruptionSettings& settings, float particleY, float r) {
  return static_cast<long double>(settings.craterX) + PLUME_MARGIN + static_cast<long double>(r) * 20 +
         PLUME_WIDENING / (static_cast<long double>(particleY) + 1);
}

long double LeftEdge(const EruptionSettings& settings, float particleY, float r) {
  return static_cast<long double>(settings.craterX) - PLUME_MARGIN +
         (static_cast<long double>(r) * 10 - PLUME_WIDENING / (static_cast<long double>(particleY) + 1));
}

long double TopEdge(float r) { return static_cast<long double>(r) * 10 + 10; }

void StepFrame(Services& services, EruptionState& state, const EruptionSettings& settings, std::int16_t n) {
  RandomSource& random = services.random;
  state.ashColour = n < FIRST_PALE_PARTICLE ? DARK_ASH : PALE_ASH;
  AdvanceRingSlot(state);
  state.age[n] = static_cast<float>(static_cast<long double>(state.age[n]) + AGE_STEP);
  state.particleColour = ColourForAge(state.age[n], state.particleColour, state.ashColour);

  const float jitter = random.Next();
  state.particleX = ParticleX(state, settings, n, jitter);
  state.particleY = ParticleY(state, settings, n);

  // Both tests look at this frame's position, so a particle can be launched twice and
  // the second launch stands; the dot is still drawn where it is now.
  if (state.particleX > RightEdge(settings, state.particleY, random.Next())) Relaunch(random, state, n, false);
  const long double left = LeftEdge(settings, state.particleY, random.Next());
  const long double top = TopEdge(random.Next());
  if (state.particleX < left || state.particleY < top) Relaunch(random, state, n, true);

  if (settings.fireSwitch < 0) state.particleColour = state.ashColour;

  ChooseRingColour(random, state, settings);
  // The old dot goes first so that the new particle shows where the two overlap.
  RepaintRingSlot(services.display, state);
  DrawDot(services.display, state, state.particleX, state.particleY, state.particleColour);
  RecordParticle(state);
  ++state.framesStepped;
}
