#include "eruption/Eruption.h"

#include "eruption/FrameStep.h"
#include "eruption/KeyCommands.h"
#include "platform/Services.h"

void RunCycle(Services& services, EruptionState& state, ProgramVariables& variables) {
  state.dotSpan = 2;
  for (state.particleNo = 1; state.particleNo <= PARTICLE_COUNT; ++state.particleNo) {
    StepFrame(services, state, variables, state.particleNo);
  }
  ++state.cyclesRun;
  services.backend.BeforeCycleKeyRead(state.cyclesRun);
  HandleKey(services, state, variables);
  services.backend.AfterCycleKeyRead(state.cyclesRun);
}

void RunEruption(Services& services, EruptionState& state, ProgramVariables& variables) {
  for (;;) RunCycle(services, state, variables);
}
