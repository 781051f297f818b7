/*
 * Keeps the hint on screen for as long as the softening runs, then overwrites it in place.
 */
#include "landscape/KeyHint.h"

#include <string_view>

#include "platform/Services.h"
#include "smoothing/Smoothing.h"

namespace {

constexpr std::string_view HINT_TEXT = "'z'-ugnis, 'x'-tirsti dumai";
// One more blank than the hint has characters.
constexpr std::string_view HINT_BLANK = "                            ";
// Blanks shorter than the hint would leave its tail on screen, so changing one length alone stops
// the build.
static_assert(HINT_BLANK.size() == HINT_TEXT.size() + 1);

}  // namespace

void ShowHintAndSmooth(Services& services) {
  Display& display = services.display;
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_TEXT);
  SmoothRegion(services, HINT_SMOOTHING);
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_BLANK);
}
