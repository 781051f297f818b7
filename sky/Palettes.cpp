#include "sky/Palettes.h"

#include <array>

#include "platform/Display.h"

namespace {

// Attributes 1..6 in ascending order. The fire set raises red and green of attributes
// 2, 3 and 4 only, so pixels in 1, 5 and 6 look the same under both sets.
constexpr std::array<PaletteValue, 6> CALM_VALUES = {986890, 1314580, 1646100, 1513753, 657935, 657930};
constexpr std::array<PaletteValue, 6> FIRE_VALUES = {986890, 1644830, 2304030, 1516323, 657935, 657930};

void SetLowAttributes(Display& display, const std::array<PaletteValue, 6>& values) {
  for (std::size_t slot = 0; slot < values.size(); ++slot) {
    display.SetPaletteEntry(static_cast<ColourIndex>(slot + 1), values[slot]);
  }
}

}  // namespace

void SetPaletteCalm(Display& display) { SetLowAttributes(display, CALM_VALUES); }
void SetPaletteFire(Display& display) { SetLowAttributes(display, FIRE_VALUES); }
