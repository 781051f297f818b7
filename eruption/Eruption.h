#pragma once
// The eruption as the main sequence sees it: fill the launch tables, then run cycles of
// 50 frames and one key command until a key ends the program.
#include "app/ProgramVariables.h"
#include "eruption/EruptionState.h"

struct Services;

// Launches every table entry once before the first cycle: 300 random numbers.
void FillLaunchTables(Services& services, EruptionState& state);

// One cycle: frames for particles 1..50, then at most one key. Returns unless the key
// ends the program.
void RunCycle(Services& services, EruptionState& state, ProgramVariables& variables);

// The endless cycle of 50 frames and one key command; ends only by ending the program.
[[noreturn]] void RunEruption(Services& services, EruptionState& state, ProgramVariables& variables);
