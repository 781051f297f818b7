/*
 * Runs a cycle's frames, then its key read between two backend calls given the count RunFrames has
 * just raised.
 */
#include "app/EruptionCycle.h"

#include "eruption/Eruption.h"
#include "eruption/KeyCommands.h"
#include "platform/Services.h"

void RunCycle(Services& services, EruptionState& state, EruptionSettings& settings) {
  RunFrames(services, state, settings);
  services.backend.BeforeCycleKeyRead(state.cyclesRun);
  HandleKey(services, settings);
  services.backend.AfterCycleKeyRead(state.cyclesRun);
}
