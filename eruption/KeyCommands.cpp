/*
 * Turns at most one key press per call into a flipped switch, a palette change or the program's
 * end; the frames copy the settings when a cycle starts, so a flip shows from the next cycle on.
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

  Keyboard& keyboard = services.keyboard;
  if (keyPressed == KeyString::Character('z')) {
    if (settings.changeColours) {
      // Flipped before the palette is chosen, so palette and report both follow the new state: off
      // becomes on and loads the fire palette.
      settings.fireSwitch = !settings.fireSwitch;
      if (settings.fireSwitch) {
        SetPaletteFire(services.display);
      } else {
        SetPaletteCalm(services.display);
      }
    }
    // Reported even when the colours may not change; both switches then go out unaltered.
    keyboard.EruptionKeyActed(settings.changeColours ? KeyEffect::FireSwitched : KeyEffect::ColoursStay,
                              settings.fireSwitch, settings.smokeSwitch);
  }
  if (keyPressed == KeyString::Character('x')) {
    settings.smokeSwitch = !settings.smokeSwitch;
    keyboard.EruptionKeyActed(KeyEffect::SmokeSwitched, settings.fireSwitch, settings.smokeSwitch);
  }
  if (keyPressed == KeyString::Character('?')) {
    services.display.ClearScreen();
    services.display.SetTextColour(CREDIT_COLOUR);
    services.display.PrintLine(CREDIT_LINE);
    keyboard.EruptionKeyActed(KeyEffect::CreditShown, settings.fireSwitch, settings.smokeSwitch);
    // Waits only after the line is printed, so the credit stays up until a key comes.
    keyboard.WaitKey();  // any key ends, and which one does not matter
    EndProgram();
  }
  if (keyPressed == KeyString::Character(KEY_ESCAPE)) EndProgram();
}
