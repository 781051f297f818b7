#include "eruption/Eruption.h"

#include "platform/Services.h"

void FillLaunchTables(Services&, EruptionState&) {}

void RunEruption(Services& services, EruptionState& state, ProgramVariables&) {
  for (;;) {
    ++state.cyclesRun;
    services.backend.BeforeCycleKeyRead(state.cyclesRun);
    if (services.keyboard.PollKey() == KeyString::Character(27)) EndProgram();
    services.backend.AfterCycleKeyRead(state.cyclesRun);
  }
}
