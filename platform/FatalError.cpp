/*
 * Ends the program with a message that stays until a key is typed. FatalError and BreakProgram
 * print their text, then AwaitKeyAndEnd prompts, pauses, empties the queue and waits.
 */
#include <string>

#include "platform/Services.h"

namespace {

[[noreturn]] void AwaitKeyAndEnd(Services& services) {
  services.display.PrintLine("");
  services.display.PrintLine("Hit any key to return to system");
  services.backend.ShortPause();
  // Keys typed before the message was readable must not dismiss it.
  services.keyboard.Queue().Clear();
  services.keyboard.WaitKey();
  EndProgram();
}

void StartNewTextLine(Display& display) {
  // PrintLine returns to column 1, so this adds a row only after SetTextCursor left another
  // column.
  if (display.TextColumn() != 1) display.PrintLine("");
}

}  // namespace

void FatalError(Services& services, const char* message, const char* where) {
  StartNewTextLine(services.display);
  services.display.PrintLine(std::string(message) + " in " + where);
  AwaitKeyAndEnd(services);
}

void BreakProgram(Services& services) {
  services.keyboard.Queue().Clear();
  services.display.PrintLine("*Break*");
  AwaitKeyAndEnd(services);
}
