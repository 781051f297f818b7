#include "landscape/RegionCopy.h"

#include <algorithm>

#include "platform/Display.h"

namespace {

// Wider than the screen and its border is never needed for the picture; the copy stays small.
constexpr int WIDEST_COPY = SCREEN_WIDTH + 8;

}  // namespace

bool RegionCopy::Suits(const SmoothingPasses& smoothing) {
  return smoothing.xStep >= 1 && smoothing.xFirst >= 0 && smoothing.xFirst < SCREEN_WIDTH &&
         smoothing.xLast >= smoothing.xFirst && smoothing.xLast < WIDEST_COPY && smoothing.yFirst >= 0 &&
         smoothing.yLast < SCREEN_HEIGHT && smoothing.yLast >= smoothing.yFirst;
}

RegionCopy::RegionCopy(const SmoothingPasses& smoothing, const Display& display, const SmoothedAttributes& attributes)
    : smoothing_(smoothing),
      values_(ValuesPerRow(smoothing)),
      rows_(static_cast<std::size_t>(smoothing.yLast - smoothing.yFirst + 1)),
      stride_(SampledColumns(smoothing) + 1),
      attributes_(attributes),
      cells_((rows_ + 2) * stride_, -1),
      final_(values_) {
  const std::size_t spare = stride_ - 1;
  // Columns from xFirst - 1 on; the first of them may lie just left of the screen and the
  // last ones right of it, which stay -1 like rows off it.
  const std::uint8_t* pixels = display.Pixels().data();
  const int firstShown = std::max(smoothing.xFirst - 1, 0);
  const int endShown = std::min(smoothing.xFirst - 1 + static_cast<int>(spare), SCREEN_WIDTH);
  for (std::size_t row = 0; row < rows_ + 2; ++row) {
    const int y = smoothing.yFirst - 1 + static_cast<int>(row);
    if (y < 0 || y >= SCREEN_HEIGHT) continue;
    const std::uint8_t* from = pixels + y * SCREEN_WIDTH;
    std::copy(from + firstShown, from + endShown, RowCells(row) + (firstShown - (smoothing.xFirst - 1)));
  }
  // The first column is on the screen, so only the last values can be written off it.
  plainValues_ = 0;
  while (plainValues_ < values_ && WrittenOnScreen(plainValues_)) ++plainValues_;
}

bool RegionCopy::WrittenOnScreen(std::size_t value) const {
  const int column = smoothing_.xFirst + static_cast<int>(value) * smoothing_.xStep;
  return column + (smoothing_.writeRightNeighbour ? 1 : 0) < SCREEN_WIDTH;
}

// `rows` rows from `firstRow` on, each SKEW values behind the one above it: a value reads
// the row above up to the next column, which that row has then written, and the row below
// no further left than its previous value, which that row has not reached. Within a row
// the value written just before is the only sample that the chain must wait for; where
// the in-place rule makes it a sample (`previousWeight`: none, the left neighbour, or the
// left neighbour and the centre counted twice) it is kept in a register.
template <int previousWeight, int rows>
void RegionCopy::SmoothRows(std::size_t firstRow, bool skipFirstValue) {
  constexpr std::size_t SKEW = 2;
  const std::size_t step = static_cast<std::size_t>(smoothing_.xStep);
  const std::size_t values = values_;
  const std::size_t stride = stride_;
  const bool pairs = smoothing_.writeRightNeighbour;
  int previous[rows] = {};
  const std::size_t firstValue = skipFirstValue ? 1 : 0;
  // The first value is on the screen (RegionCopy::Suits), so its cell holds it.
  if (skipFirstValue) previous[0] = RowCells(firstRow)[1];
  // One value from the pointer to the cell above its centre: the row itself and the one
  // below lie one and two strides further on. `last` is the value written just before.
  const SmoothedAttributes& attributes = attributes_;
  auto valueAt = [&attributes, stride](const std::int16_t* centreAbove, int last, bool first) {
    const std::int16_t* const level = centreAbove + stride;
    const std::int16_t* const below = level + stride;
    int sum = centreAbove[-1] + centreAbove[0] + centreAbove[1] + below[-1] + below[0] + below[1] + level[1];
    if (previousWeight == 0 || first) {
      sum += level[-1] + 2 * level[0];
    } else if constexpr (previousWeight == 1) {
      sum += 2 * level[0] + last;
    } else {
      sum += previousWeight * last;
    }
    return attributes.For(sum);
  };
  std::int16_t* const top = RowCells(firstRow - 1);
  // Any value, with its writes checked against the screen's edge: a write off the screen
  // draws nothing, so it goes to the spare cell at the row's end and the cell it would
  // have changed keeps reading -1.
  const std::size_t spare = stride - 1;
  auto smoothChecked = [&](int g, std::size_t i) {
    const std::size_t row = static_cast<std::size_t>(g) * stride;
    const std::size_t centre = 1 + i * step;
    const std::int16_t value = valueAt(top + row + centre, previous[g], i == 0);
    std::int16_t* const level = top + row + stride;
    const int column = smoothing_.xFirst + static_cast<int>(centre) - 1;
    level[column < SCREEN_WIDTH ? centre : spare] = value;
    if (pairs) level[column + 1 < SCREEN_WIDTH ? centre + 1 : spare] = value;
    previous[g] = value;
  };
  // From `plainFrom` on every row's value lies wholly on the screen and is not its row's
  // first: the loop then has nothing to test.
  const std::size_t lastLag = SKEW * (rows - 1);
  const std::size_t plainFrom = lastLag + 1;
  const std::size_t plainTo = std::min(values, plainValues_);  // values below this are plain
  std::size_t j = firstValue;
  auto edgeSteps = [&](std::size_t until) {
    for (; j < until; ++j) {
      for (int g = 0; g < rows; ++g) {
        const std::size_t lag = SKEW * static_cast<std::size_t>(g);
        if (j < lag) break;
        const std::size_t i = j - lag;
        if (i >= values || (g == 0 && i < firstValue)) continue;
        smoothChecked(g, i);
      }
    }
  };
  edgeSteps(std::max(plainFrom, j));
  if (j < plainTo) {
    // Each lane points at the cell above its value's centre. The lanes' previous values
    // are plain locals here so that they stay in registers.
    auto smoothPlain = [&valueAt, stride, pairs](std::int16_t* centreAbove, int& last) {
      const std::int16_t value = valueAt(centreAbove, last, false);
      std::int16_t* const level = centreAbove + stride;
      level[0] = value;
      if (pairs) level[1] = value;
      last = value;
    };
    auto lane = [&](int g) {
      return top + static_cast<std::size_t>(g) * stride + 1 + (j - SKEW * static_cast<std::size_t>(g)) * step;
    };
    if constexpr (rows == 4) {
      std::int16_t *q0 = lane(0), *q1 = lane(1), *q2 = lane(2), *q3 = lane(3);
      int p0 = previous[0], p1 = previous[1], p2 = previous[2], p3 = previous[3];
      for (; j < plainTo; ++j) {
        smoothPlain(q0, p0);
        smoothPlain(q1, p1);
        smoothPlain(q2, p2);
        smoothPlain(q3, p3);
        q0 += step;
        q1 += step;
        q2 += step;
        q3 += step;
      }
      previous[0] = p0, previous[1] = p1, previous[2] = p2, previous[3] = p3;
    } else {
      static_assert(rows == 1);
      std::int16_t* q0 = lane(0);
      int p0 = previous[0];
      for (; j < plainTo; ++j, q0 += step) smoothPlain(q0, p0);
      previous[0] = p0;
    }
  }
  edgeSteps(values + lastLag);
}

template <int previousWeight>
void RegionCopy::SmoothPass(bool skipFirstValue) {
  constexpr std::size_t AT_ONCE = 4;
  std::size_t row = 1;
  for (; row + AT_ONCE <= rows_ + 1; row += AT_ONCE) {
    SmoothRows<previousWeight, AT_ONCE>(row, skipFirstValue && row == 1);
  }
  for (; row <= rows_; ++row) SmoothRows<previousWeight, 1>(row, skipFirstValue && row == 1);
}

void RegionCopy::SmoothAfterFirstValue() {
  const int weight = PreviousValueWeight(smoothing_);
  for (int pass = 1; pass <= smoothing_.passes; ++pass) {
    const bool first = pass == 1;
    if (weight == 3) {
      SmoothPass<3>(first);
    } else if (weight == 1) {
      SmoothPass<1>(first);
    } else {
      SmoothPass<0>(first);
    }
  }
}

std::span<const std::int16_t> RegionCopy::FinalValues(int y, std::size_t first) {
  const std::int16_t* cells = RowCells(static_cast<std::size_t>(y - smoothing_.yFirst + 1));
  const std::size_t step = static_cast<std::size_t>(smoothing_.xStep);
  for (std::size_t i = first; i < values_; ++i) final_[i] = cells[1 + i * step];
  return std::span<const std::int16_t>(final_).subspan(first);
}
