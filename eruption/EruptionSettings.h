#pragma once
// The eruption's own settings: where it starts from, its switches, and whether the z key
// may change the colours. The main sequence sets them from the second answer and the start
// values; the key commands flip the switches. All hold 0 before the main sequence runs.
struct EruptionSettings {
  float changeColours = 0;  // 0: the second answer was n or N; the z key works only at 1
  float craterX = 0;        // 190: the point the eruption starts from
  float craterY = 0;        // 230
  float fireSwitch = 0;     // -1 off, +1 on; flipped by the z key
  float smokeSwitch = 0;    // -1 off, +1 on; flipped by the x key
};

// The settings of the eruption's first cycle: the crater at (190, 230), fire and smoke
// off, and the colours as free to change as `changeColours` says (1 yes, 0 no).
constexpr EruptionSettings EruptionStartSettings(float changeColours) {
  return {.changeColours = changeColours, .craterX = 190, .craterY = 230, .fireSwitch = -1, .smokeSwitch = -1};
}
