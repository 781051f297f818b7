/*
 * Steps particles 1 to PARTICLE_COUNT through StepFrame, one frame each, then counts the finished
 * cycle.
 */
#include "eruption/Eruption.h"

#include "eruption/FrameStep.h"

void RunFrames(Services& services, EruptionState& state, const EruptionSettings& settings) {
  state.dotSpan = 2;
  for (std::int16_t particle = 1; particle <= PARTICLE_COUNT; ++particle) {
    StepFrame(services, state, settings, particle);
  }
  ++state.cyclesRun;
}
