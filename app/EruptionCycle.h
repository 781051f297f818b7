#pragma once
// One cycle of the eruption as the main sequence runs it: the 50 frames, then the one key
// read, with the backend told of each cycle's key read so that it can show and pace it.
#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"

struct Services;

// Returns unless the cycle's key ends the program.
void RunCycle(Services& services, EruptionState& state, EruptionSettings& settings);
