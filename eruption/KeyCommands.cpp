#include "eruption/KeyCommands.h"

#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "sky/Palettes.h"

namespace {

constexpr ColourIndex CREDIT_COLOUR = 4;

}  // namespace

void HandleKey(Services& services, EruptionState& state, ProgramVariables& variables) {
  state.keyPressed = services.keyboard.PollKey();
  if (state.keyPressed.Empty()) return;

  if (variables.changeColours == 1 && state.keyPressed == KeyString::Character('z')) {
    variables.fireSwitch = -variables.fireSwitch;
    if (variables.fireSwitch > 0) {
      SetPaletteFire(services.display);
    } else {
      SetPaletteCalm(services.display);
    }
  }
  if (state.keyPressed == KeyString::Character('x')) variables.smokeSwitch = -variables.smokeSwitch;
  if (state.keyPressed == KeyString::Character('?')) {
    services.display.ClearScreen();
    services.display.SetTextColour(CREDIT_COLOUR);
    services.display.PrintLine(CREDIT_LINE);
    state.creditKey = KeyString::Character(services.keyboard.WaitKey());
    EndProgram();
  }
  if (state.keyPressed == KeyString::Character(KEY_ESCAPE)) EndProgram();
}
