#pragma once
#include <cstdint>

#include "app/ProgramVariables.h"

struct Services;

// Everything the eruption keeps from frame to frame, in fixed-size tables.
struct EruptionState {
  std::uint64_t framesStepped = 0;  // frames run since the eruption began
  std::uint64_t cyclesRun = 0;      // cycles whose 50 frames have all run
};

// Launches every table entry once before the first cycle.
void FillLaunchTables(Services& services, EruptionState& state);

// The endless cycle of 50 frames and one key command; ends only by ending the program.
[[noreturn]] void RunEruption(Services& services, EruptionState& state, ProgramVariables& variables);
