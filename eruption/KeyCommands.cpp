/*
 * Turns one polled key into a flipped switch, a new palette or the program's end. The frames copy
 * the settings when they start, so a flip shows from the next run of frames on.
 */
#include "eruption/KeyCommands.h"

#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "sky/Palettes.h"

namespace {

constexpr ColourIndex CREDIT_COLOUR = 4;

}  // namespace

void HandleKey(Services& services, EruptionSettings& settings) {
  const KeyString keyPressed = services.keyboard.PollKey();
  if (keyPressed.Empty()) return;

  if (settings.changeColours && keyPressed == KeyString::Character('z')) {
    // Flipped before the test so that the palette follows the new state: off becomes on and loads
    // the fire palette.
    settings.fireSwitch = !settings.fireSwitch;
    if (settings.fireSwitch) {
      SetPaletteFire(services.display);
    } else {
      SetPaletteCalm(services.display);
    }
  }
  if (keyPressed == KeyString::Character('x')) settings.smokeSwitch = !settings.smokeSwitch;
  if (keyPressed == KeyString::Character('?')) {
    services.display.ClearScreen();
    services.display.SetTextColour(CREDIT_COLOUR);
    services.display.PrintLine(CREDIT_LINE);
    services.keyboard.WaitKey();  // any key ends, and which one does not matter
    EndProgram();
  }
  if (keyPressed == KeyString::Character(KEY_ESCAPE)) EndProgram();
}
