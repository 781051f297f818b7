#pragma once
// Where and how the picture's filter runs: a rectangle, its passes and its writes.
#include <cstdint>

#include "platform/Display.h"

// One use of the filter: which pixels, how many passes, and how each value is written.
struct SmoothingPasses {
  std::int16_t xFirst, xLast, xStep;  // columns xFirst, xFirst + xStep, ... up to xLast
  std::int16_t yFirst, yLast;         // every row from yFirst to yLast
  std::int16_t passes;                // over the whole rectangle, one after another
  float divisor;                      // the ten samples' sum is divided by this
  bool writeRightNeighbour;           // the value is also written one pixel to the right
  KeyPollPoint keyPoll;               // a key ends the program; polled before or after writes
};

// The rectangles the filter takes, which are those the picture has: every column written
// once, or every other column written with its right neighbour, so that the value written
// just before is always the next value's left neighbour; rows on the screen, and columns
// from the screen's left edge to at most one past its right, so that every value but the
// last has its writes land on the screen. Others end the program as an illegal call.
constexpr bool FilterTakes(const SmoothingPasses& smoothing) {
  const bool columns = (smoothing.xStep == 1 && !smoothing.writeRightNeighbour) ||
                       (smoothing.xStep == 2 && smoothing.writeRightNeighbour);
  return columns && smoothing.xFirst >= 0 && smoothing.xFirst <= smoothing.xLast &&
         smoothing.xLast <= SCREEN_WIDTH && smoothing.yFirst >= 0 && smoothing.yFirst <= smoothing.yLast &&
         smoothing.yLast < SCREEN_HEIGHT && smoothing.passes >= 0;
}
