#pragma once
// Where and how the picture's filter runs: a rectangle, its passes and its writes.
#include <cstdint>

enum class KeyPollPoint { BEFORE_WRITE, AFTER_WRITE };

// One use of the filter: which pixels, how many passes, and how each value is written.
struct SmoothingPasses {
  std::int16_t xFirst, xLast, xStep;  // columns xFirst, xFirst + xStep, ... up to xLast
  std::int16_t yFirst, yLast;         // every row from yFirst to yLast
  std::int16_t passes;                // over the whole rectangle, one after another
  float divisor;                      // the ten samples' sum is divided by this
  bool writeRightNeighbour;           // the value is also written one pixel to the right
  KeyPollPoint keyPoll;               // a key ends the program; polled before or after writes
};
