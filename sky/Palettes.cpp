#include "sky/Palettes.h"

#include "platform/Display.h"

void SetPaletteCalm(Display&) {}
void SetPaletteFire(Display&) {}
