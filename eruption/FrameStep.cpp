#include "eruption/FrameStep.h"

#include "eruption/Dot.h"
#include "eruption/Eruption.h"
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

float PlaceX(const EruptionState& state, const EruptionSettings& settings, const ParticleAngles& angles,
             std::int16_t n, float jitter) {
  const long double drift = static_cast<long double>(state.age[n]) / 8 * angles.driftCosine[n];
  return static_cast<float>(static_cast<long double>(state.offsetX[n]) + settings.craterX +
                            static_cast<long double>(jitter) * 10 + drift);
}

// The frames' working values, held in locals for as long as the frames run: the
// generator above all, which every frame draws from five to ten times. A pixel is a
// byte, and the compiler must assume that a byte stored anywhere may change anything in
// memory; values left in the state or in the services would make a round trip through
// memory around every dot, while locals whose address never leaves this file stay in
// registers. Only the tables, indexed by particle and slot, stay where they are.
class Frames {
 public:
  Frames(Services& services, EruptionState& state, const EruptionSettings& settings)
      : display_(services.display),
        state_(state),
        angles_(Angles()),
        settings_(settings),
        random_(services.random),
        ringSlot_(state.ringSlot),
        particleColour_(state.particleColour),
        particleX_(state.particleX),
        particleY_(state.particleY),
        ringColour_(state.ringColour),
        framesStepped_(state.framesStepped) {}

  // The frame of particle n (1..50).
  [[gnu::always_inline]] void Step(std::int16_t n) {
    const float ashColour = n < FIRST_PALE_PARTICLE ? DARK_ASH : PALE_ASH;
    ringSlot_ = NextRingSlot(ringSlot_);
    float& age = state_.age[n];
    age = static_cast<float>(static_cast<long double>(age) + AGE_STEP);
    particleColour_ = ColourForAge(age, particleColour_, ashColour);

    const float jitter = random_.Next();
    particleX_ = PlaceX(state_, settings_, angles_, n, jitter);
    particleY_ = ParticleY(state_, settings_, n);

    // Both tests look at this frame's position, so a particle can be launched twice and
    // the second launch stands; the dot is still drawn where it is now.
    if (particleX_ > RightEdge(settings_, particleY_, random_.Next())) Relaunch(n, false);
    const long double left = LeftEdge(settings_, particleY_, random_.Next());
    const long double top = TopEdge(random_.Next());
    if (particleX_ < left || particleY_ < top) Relaunch(n, true);

    if (!settings_.fireSwitch) particleColour_ = ashColour;

    const float oldX = state_.ringX[ringSlot_];
    const float oldY = state_.ringY[ringSlot_];
    ringColour_ = ChooseRingColour(random_, settings_, oldX, oldY);
    // The old dot goes first so that the new particle shows where the two overlap.
    DrawDot(display_, oldX, oldY, ringColour_);
    DrawDot(display_, particleX_, particleY_, particleColour_);
    state_.ringX[ringSlot_] = particleX_;
    state_.ringY[ringSlot_] = particleY_;
    ++framesStepped_;
  }

  // Hands the working values back after the last frame.
  void Keep(Services& services) const {
    services.random = random_;
    state_.ringSlot = ringSlot_;
    state_.particleColour = particleColour_;
    state_.particleX = particleX_;
    state_.particleY = particleY_;
    state_.ringColour = ringColour_;
    state_.framesStepped = framesStepped_;
  }

 private:
  [[gnu::always_inline]] void Relaunch(std::int16_t n, bool speedFirst) {
    state_.age[n] = 0;
    LaunchParticle(random_, state_, n, speedFirst);
  }

  Display& display_;
  EruptionState& state_;
  const ParticleAngles& angles_;
  const EruptionSettings settings_;  // the key read between cycles is the only thing that changes them
  RandomSource random_;
  std::int16_t ringSlot_;
  float particleColour_;
  float particleX_;
  float particleY_;
  float ringColour_;
  std::uint64_t framesStepped_;
};

// Runs `body` on the frames' locals and hands them back. A frame that throws ends the
// program, so nothing reads them after one and they are handed back only when done.
template <typename Body>
[[gnu::always_inline]] inline void WithFrames(Services& services, EruptionState& state,
                                              const EruptionSettings& settings, Body&& body) {
  Frames frames(services, state, settings);
  body(frames);
  frames.Keep(services);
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
  return PlaceX(state, settings, Angles(), n, jitter);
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
  WithFrames(services, state, settings, [n](Frames& frames) { frames.Step(n); });
}

void RunFrames(Services& services, EruptionState& state, const EruptionSettings& settings) {
  WithFrames(services, state, settings, [](Frames& frames) {
    for (std::int16_t particle = 1; particle <= PARTICLE_COUNT; ++particle) frames.Step(particle);
  });
  ++state.cyclesRun;
}
