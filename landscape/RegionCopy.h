#pragma once
// The filter over a whole rectangle at once, on a copy of its pixels: for a region the
// backend need not see until it is done and no key can end, where only its last state
// matters. Each pass works on several rows at once, each a few values behind the row
// above it, so that their chains from value to value overlap; every value reads exactly
// the samples it would read on the screen in the program's order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "landscape/SmoothedAttribute.h"
#include "landscape/SmoothingPasses.h"

class Display;

class RegionCopy {
 public:
  // Whether the region suits the copy: rows on the screen, first column on the screen,
  // and not so wide that the copy would be large. The picture's three all do.
  static bool Suits(const SmoothingPasses& smoothing);

  // The region's pixels and those around it as `display` holds them now.
  RegionCopy(const SmoothingPasses& smoothing, const Display& display, const SmoothedAttributes& attributes);

  // Every pass; the very first value of the first pass is taken as already written.
  void SmoothAfterFirstValue();

  // The last values of row y, in the order they are written, from value `first` on.
  std::span<const std::int16_t> FinalValues(int y, std::size_t first);

 private:
  template <int previousWeight, int rows>
  void SmoothRows(std::size_t firstRow, bool skipFirstValue);
  template <int previousWeight>
  void SmoothPass(bool skipFirstValue);
  std::int16_t* RowCells(std::size_t row) { return cells_.data() + row * stride_; }
  // Whether the value's pixel, and its right neighbour where one is written, are on the screen.
  bool WrittenOnScreen(std::size_t value) const;

  SmoothingPasses smoothing_;
  std::size_t values_;  // per row
  std::size_t rows_;
  std::size_t stride_;  // the cells of a row, one more for writes that land off the screen
  SmoothedAttributes attributes_;
  std::vector<std::int16_t> cells_;           // rows yFirst - 1 .. yLast + 1, -1 off the screen
  std::size_t plainValues_;                   // values before this one are written wholly on the screen
  std::vector<std::int16_t> final_;
};
