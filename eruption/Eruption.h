#pragma once
// The frames of one eruption cycle: one frame for each of particles 1..50. The key read
// that follows them (KeyCommands.h) and the pacing between cycles are the main sequence's.
#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"

struct Services;

// Frames for particles 1..50, then counts the cycle in cyclesRun. Defined beside the frame
// (FrameStep.cpp), whose working values stay in locals for the whole cycle.
void RunFrames(Services& services, EruptionState& state, const EruptionSettings& settings);
