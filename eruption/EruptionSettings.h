#pragma once
// The eruption's own settings: where it starts from, its switches, and whether the z key
// may change the colours. The main sequence sets them from the second answer and the start
// values; the key commands flip the switches.
struct EruptionSettings {
  bool changeColours = false;  // the second answer was yes: only then does the z key work
  float craterX = 0;           // 190: the point the eruption starts from
  float craterY = 0;           // 230
  bool fireSwitch = false;     // on or off; flipped by the z key
  bool smokeSwitch = false;    // on or off; flipped by the x key
};

// The settings of the eruption's first cycle: the crater at (190, 230), fire and smoke
// off, and the colours as free to change as the second answer says.
constexpr EruptionSettings EruptionStartSettings(bool changeColours) {
  return {.changeColours = changeColours, .craterX = 190, .craterY = 230, .fireSwitch = false, .smokeSwitch = false};
}
