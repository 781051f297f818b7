#pragma once
// Where and how the picture's filter runs: a rectangle, its passes and its writes.
#include <cstddef>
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

// How many values each row has: columns xFirst, xFirst + xStep, ... up to xLast (xStep >= 1,
// xLast >= xFirst).
inline std::size_t ValuesPerRow(const SmoothingPasses& smoothing) {
  return static_cast<std::size_t>((smoothing.xLast - smoothing.xFirst) / smoothing.xStep + 1);
}

// The columns a row's values read: theirs and one more on either side.
inline std::size_t SampledColumns(const SmoothingPasses& smoothing) {
  return (ValuesPerRow(smoothing) - 1) * static_cast<std::size_t>(smoothing.xStep) + 3;
}

// How often the value written just before is among the next value's ten samples, by the
// in-place rule: as the left neighbour at step 1 and, with a right neighbour written, at
// step 2; at step 1 with a right neighbour also as the centre, which counts twice.
inline int PreviousValueWeight(const SmoothingPasses& smoothing) {
  if (smoothing.xStep == 1 && smoothing.writeRightNeighbour) return 3;
  if (smoothing.xStep == 1 || (smoothing.xStep == 2 && smoothing.writeRightNeighbour)) return 1;
  return 0;
}
