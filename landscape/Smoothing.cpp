#include "landscape/Smoothing.h"

#include <string_view>

#include "platform/Numbers.h"
#include "platform/Services.h"

namespace {

constexpr std::string_view HINT_TEXT = "'z'-ugnis, 'x'-tirsti dumai";
// One more blank than the hint has characters.
constexpr std::string_view HINT_BLANK = "                            ";
static_assert(HINT_BLANK.size() == HINT_TEXT.size() + 1);

}  // namespace

void SmoothRegion(Services& services, std::int16_t xFirst, std::int16_t xLast, std::int16_t xStep,
                  std::int16_t yFirst, std::int16_t yLast, std::int16_t passes, float divisor,
                  bool writeRightNeighbour, KeyPollPoint keyPoll) {
  Display& display = services.display;
  Keyboard& keyboard = services.keyboard;
  const long double wideDivisor = divisor;
  for (std::int16_t pass = 1; pass <= passes; ++pass) {
    for (std::int16_t y = yFirst; y <= yLast; ++y) {
      const auto above = static_cast<std::int16_t>(y - 1);
      const auto below = static_cast<std::int16_t>(y + 1);
      // The step is added in 32 bits so that a last column near 32767 cannot wrap round.
      for (int column = xFirst; column <= xLast; column += xStep) {
        const auto x = static_cast<std::int16_t>(column);
        const auto left = static_cast<std::int16_t>(x - 1);
        const auto right = static_cast<std::int16_t>(x + 1);
        // Read in place: the row above and the left neighbour already hold this pass's
        // values, which is what carries the smear rightwards and downwards.
        std::int16_t sampleSum = 0;
        sampleSum += display.GetPixel(left, y);
        sampleSum += display.GetPixel(right, y);
        sampleSum += display.GetPixel(x, above);
        sampleSum += display.GetPixel(x, below);
        sampleSum += display.GetPixel(x, y);
        sampleSum += display.GetPixel(x, y);
        sampleSum += display.GetPixel(right, below);
        sampleSum += display.GetPixel(left, below);
        sampleSum += display.GetPixel(right, above);
        sampleSum += display.GetPixel(left, above);
        const auto newColour =
            static_cast<std::int16_t>(RoundHalfEven(static_cast<long double>(sampleSum) / wideDivisor));
        if (keyPoll == KeyPollPoint::BEFORE_WRITE) EndProgramOnKey(keyboard);
        display.SetPixel(x, y, newColour);
        if (writeRightNeighbour) display.SetPixel(right, y, newColour);
        if (keyPoll == KeyPollPoint::AFTER_WRITE) EndProgramOnKey(keyboard);
      }
    }
  }
}

void ShowHintAndSmooth(Services& services) {
  Display& display = services.display;
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_TEXT);
  SmoothRegion(services, 100, 290, 1, 200, 310, 2, 10.0f, false, KeyPollPoint::BEFORE_WRITE);
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_BLANK);
}
