#include "eruption/KeyCommands.h"

#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "sky/Palettes.h"

namespace {

constexpr ColourIndex CREDIT_COLOUR = 4;

}  // namespace

void HandleKey(Services& services, EruptionState& state, EruptionSettings& settings) {
  state.keyPressed = services.keyboard.PollKey();
  if (state.keyPressed.Empty()) return;

  if (settings.changeColours == 1 && state.keyPressed == KeyString::Character('z')) {
    settings.fireSwitch = -settings.fireSwitch;
    if (settings.fireSwitch > 0) {
      SetPaletteFire(services.display);
    } else {
      SetPaletteCalm(services.display);
    }
  }
  if (state.keyPressed == KeyString::Character('x')) settings.smokeSwitch = -settings.smokeSwitch;
  if (state.keyPressed == KeyString::Character('?')) {
    services.display.ClearScreen();
    services.display.SetTextColour(CREDIT_COLOUR);
    services.display.PrintLine(CREDIT_LINE);
    services.keyboard.WaitKey();  // any key ends, and which one does not matter
    EndProgram();
  }
  if (state.keyPressed == KeyString::Character(KEY_ESCAPE)) EndProgram();
}
