#pragma once
// The program-wide settings the main sequence sets and the sky and the eruption read.
// All hold 0 before the main sequence runs.
struct ProgramVariables {
  float smoothMoon = 0;     // 1: the first answer was n or N
  float changeColours = 0;  // 0: the second answer was n or N; the z key works only at 1
  float craterX = 0;        // 190: the point the eruption starts from
  float craterY = 0;        // 230
  float fireSwitch = 0;     // -1 off, +1 on; flipped by the z key
  float smokeSwitch = 0;    // -1 off, +1 on; flipped by the x key
};
