#include "landscape/Smoothing.h"

#include <array>
#include <string_view>

#include "platform/Numbers.h"
#include "platform/Services.h"

namespace {

constexpr std::string_view HINT_TEXT = "'z'-ugnis, 'x'-tirsti dumai";
// One more blank than the hint has characters.
constexpr std::string_view HINT_BLANK = "                            ";
static_assert(HINT_BLANK.size() == HINT_TEXT.size() + 1);

// Ten samples of -1..15 sum to -10..150.
constexpr int LOWEST_SUM = -10;
constexpr int HIGHEST_SUM = 150;
using RoundedQuotients = std::array<std::int16_t, HIGHEST_SUM - LOWEST_SUM + 1>;

// The rounded quotient of every possible sum, worked out once per call: the same
// division and rounding as for each pixel, but 161 times instead of hundreds of
// thousands.
RoundedQuotients QuotientsBy(float divisor) {
  RoundedQuotients quotients{};
  const long double wideDivisor = divisor;
  for (int sum = LOWEST_SUM; sum <= HIGHEST_SUM; ++sum) {
    quotients[sum - LOWEST_SUM] =
        static_cast<std::int16_t>(RoundHalfEven(static_cast<long double>(sum) / wideDivisor));
  }
  return quotients;
}

// Three pixels of one column around the row being smoothed. Held as int, not as
// 16-bit fields, so that a column can be passed round in registers as a whole.
struct SampleColumn {
  int above;
  int level;
  int below;
};

// Inlined: returned through memory as a whole it would stall on the separate writes of
// its fields.
[[gnu::always_inline]] inline SampleColumn ReadColumn(const Display& display, int x, std::int16_t y) {
  const auto column = static_cast<std::int16_t>(x);
  return {display.GetPixel(column, static_cast<std::int16_t>(y - 1)), display.GetPixel(column, y),
          display.GetPixel(column, static_cast<std::int16_t>(y + 1))};
}

}  // namespace

void SmoothRegion(Services& services, const SmoothingPasses& smoothing) {
  // Held in locals so that the loops keep them in registers whatever the writes alias.
  const auto [xFirst, xLast, xStep, yFirst, yLast, passes, divisor, writeRightNeighbour, keyPoll] = smoothing;
  Display& display = services.display;
  Keyboard& keyboard = services.keyboard;
  const RoundedQuotients quotients = QuotientsBy(divisor);
  for (std::int16_t pass = 1; pass <= passes; ++pass) {
    for (std::int16_t y = yFirst; y <= yLast; ++y) {
      // The 3 x 3 samples slide along the row instead of being read afresh for every
      // pixel; reads have no effect and the sum of ten small integers does not depend
      // on their order. That is exact because the only pixels that change while a row is worked
      // are the ones this loop writes, and it updates its copies of them as it writes.
      // Within the row the left neighbour therefore holds this pass's new value and the
      // row above was finished earlier in the pass: the smear goes rightwards and down.
      SampleColumn left = ReadColumn(display, xFirst - 1, y);
      SampleColumn centre = ReadColumn(display, xFirst, y);
      SampleColumn right = ReadColumn(display, xFirst + 1, y);
      // The step is added in 32 bits so that a last column near 32767 cannot wrap round.
      for (int column = xFirst; column <= xLast; column += xStep) {
        const auto x = static_cast<std::int16_t>(column);
        // The left sample is the value written just before, so it is added last: the
        // other nine do not have to wait for it.
        const int sampleSum = (left.above + left.below + centre.above + 2 * centre.level + centre.below +
                               right.above + right.level + right.below) +
                              left.level;
        const std::int16_t newColour = quotients[sampleSum - LOWEST_SUM];
        if (keyPoll == KeyPollPoint::BEFORE_WRITE) EndProgramOnKey(keyboard);
        display.SetPixel(x, y, newColour);
        centre.level = newColour;
        if (writeRightNeighbour) {
          display.SetPixel(static_cast<std::int16_t>(x + 1), y, newColour);
          right.level = newColour;
        }
        if (keyPoll == KeyPollPoint::AFTER_WRITE) EndProgramOnKey(keyboard);
        if (xStep == 1) {
          left = centre;
          centre = right;
          right = ReadColumn(display, column + 2, y);
        } else if (xStep == 2) {
          left = right;
          centre = ReadColumn(display, column + 2, y);
          right = ReadColumn(display, column + 3, y);
        } else {
          left = ReadColumn(display, column + xStep - 1, y);
          centre = ReadColumn(display, column + xStep, y);
          right = ReadColumn(display, column + xStep + 1, y);
        }
      }
    }
  }
}

void ShowHintAndSmooth(Services& services) {
  Display& display = services.display;
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_TEXT);
  SmoothRegion(services, HINT_SMOOTHING);
  display.SetTextCursor(1, 1);
  display.PrintLine(HINT_BLANK);
}
