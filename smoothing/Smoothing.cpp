#include "smoothing/Smoothing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/Services.h"
#include "smoothing/SmoothedAttribute.h"

namespace {

// How many values each row has: columns xFirst, xFirst + xStep, ... up to xLast.
std::size_t ValuesPerRow(const SmoothingPasses& smoothing) {
  return static_cast<std::size_t>((smoothing.xLast - smoothing.xFirst) / smoothing.xStep + 1);
}

// The filter a pass at a time, worked out ahead on a copy of the rectangle and the pixels
// around it, then written row by row in the program's order. Reading has no effect and
// nothing but these writes changes the screen meanwhile, so the copy reads exactly what the
// screen would, and a key that ends the program leaves exactly the pixels written before
// the poll that saw it.
//
// In the order the program writes, a value's samples are the row below, the pixel itself
// and its right neighbour as the previous pass left them, untouched until the value is
// written; the row above as this pass leaves it; and the left neighbour, which is the value
// written just before it (for the row's first value, the pixel as it is). The first six are
// summed for the whole rectangle before the pass, in plain loops that become vector code.
// The rest is serial from value to value, so two rows go at once, the second one value
// behind the first, which has then worked out the three pixels it reads: the two chains
// overlap instead of each waiting for the other. (More rows at once run out of registers.)
//
// Pixels are held one above what the screen holds (0 off the screen, 16 for 15), so that
// they and every sum of them fit in a byte, and ten of them sum to the index of the
// filter's table.
class PassFilter {
 public:
  PassFilter(const SmoothingPasses& smoothing, const Display& display)
      : step_(static_cast<std::size_t>(smoothing.xStep)),
        values_(ValuesPerRow(smoothing)),
        rows_(static_cast<std::size_t>(smoothing.yLast - smoothing.yFirst + 1)),
        columns_((values_ - 1) * step_ + 3),
        fixedOffset_(static_cast<std::ptrdiff_t>((rows_ + 2) * columns_)),
        cells_(new std::uint8_t[2 * (rows_ + 2) * columns_]),
        lead_(columns_),
        written_(values_) {
    // Buffer column k is screen column xFirst - 1 + k, and row r is screen row yFirst - 1 + r.
    const int firstColumn = smoothing.xFirst - 1;
    shownColumns_ = static_cast<std::size_t>(std::min(SCREEN_WIDTH - firstColumn, static_cast<int>(columns_)));
    const std::size_t firstShown = firstColumn < 0 ? 1 : 0;
    std::memset(cells_.get(), OFF_SCREEN, (rows_ + 2) * columns_);
    for (std::size_t r = 0; r < rows_ + 2; ++r) {
      const int y = smoothing.yFirst - 1 + static_cast<int>(r);
      if (y < 0 || y >= SCREEN_HEIGHT) continue;
      const std::uint8_t* const screen = display.Pixels().data() + y * SCREEN_WIDTH + firstColumn;
      std::uint8_t* const row = Pixels(r);
      for (std::size_t k = firstShown; k < shownColumns_; ++k) row[k] = static_cast<std::uint8_t>(screen[k] + 1);
    }
    const SmoothedAttributes attributes(smoothing.divisor);
    for (int sum = LOWEST_SAMPLE_SUM; sum <= HIGHEST_SAMPLE_SUM; ++sum) {
      const auto held = static_cast<std::uint8_t>(attributes.For(sum) + 1);
      held_[static_cast<std::size_t>(sum - LOWEST_SAMPLE_SUM)] = held;
      heldPairs_[static_cast<std::size_t>(sum - LOWEST_SAMPLE_SUM)] = static_cast<std::uint16_t>(held * 0x0101u);
    }
    // The values whose writes all land on the screen: all but, at most, the last.
    plainValues_ = 0;
    while (plainValues_ < values_ && 1 + plainValues_ * step_ + (step_ - 1) < shownColumns_) ++plainValues_;
  }

  // Works the next pass out; Written(r) then gives row r's values (from 1) in the order
  // they are written.
  void Pass() {
    SumFixedSamples();
    if (step_ == 1) {
      Rows<1>();
    } else {
      Rows<2>();
    }
  }
  std::span<const std::int16_t> Written(std::size_t r) {
    // A value written off the screen left no pixel here, but then its value draws nothing.
    if (step_ == 1) {
      WrittenValues<1>(r);
    } else {
      WrittenValues<2>(r);
    }
    return written_;
  }
  std::size_t RowCount() const { return rows_; }

 private:
  static constexpr std::uint8_t OFF_SCREEN = 0;  // -1, held one above
  static constexpr std::size_t ROWS_AT_ONCE = 2;

  template <std::size_t STEP>
  void WrittenValues(std::size_t r) {
    const std::uint8_t* const row = Pixels(r) + 1;
    std::int16_t* const written = written_.data();
    for (std::size_t i = 0; i < values_; ++i) written[i] = static_cast<std::int16_t>(row[i * STEP] - 1);
  }

  // The fixed sums lie one block after the pixels, so that one pointer reaches both.
  std::uint8_t* Pixels(std::size_t r) { return cells_.get() + r * columns_; }
  std::uint8_t* Fixed(std::size_t r) { return Pixels(r) + fixedOffset_; }

  // The row below, the pixel twice and its right neighbour, for every column of every row:
  // at step 2 that is twice the sums needed, which costs less than picking the columns out.
  void SumFixedSamples() {
    const std::size_t columns = columns_;
    for (std::size_t r = 1; r <= rows_; ++r) {
      const std::uint8_t* const level = Pixels(r);
      const std::uint8_t* const below = Pixels(r + 1);
      std::uint8_t* const fixed = Fixed(r);
      for (std::size_t k = 1; k + 1 < columns; ++k) {
        fixed[k] = static_cast<std::uint8_t>(below[k - 1] + below[k] + below[k + 1] + 2 * level[k] + level[k + 1]);
      }
    }
  }

  template <std::size_t STEP>
  void Rows() {
    std::size_t r = 1;
    for (; r + ROWS_AT_ONCE <= rows_ + 1; r += ROWS_AT_ONCE) RowsAtOnce<STEP, ROWS_AT_ONCE>(r);
    for (; r <= rows_; ++r) RowsAtOnce<STEP, 1>(r);
  }

  // Value i of row r, whatever its place. Its left neighbour is read where it stands: the
  // pixel as it is for the first of a row, else the value just worked out (every value
  // but a row's last lands on the screen, FilterTakes). A write off the screen draws
  // nothing, so that pixel still reads -1.
  template <std::size_t STEP>
  void AnyValue(std::size_t r, std::size_t i) {
    const std::size_t k = 1 + i * STEP;
    std::uint8_t* const row = Pixels(r);
    const std::uint8_t* const above = Pixels(r - 1);
    const std::uint8_t value = held_[Fixed(r)[k] + above[k - 1] + above[k] + above[k + 1] + row[k - 1]];
    if (k < shownColumns_) row[k] = value;
    if (STEP == 2 && k + 1 < shownColumns_) row[k + 1] = value;
  }

  // ROWS rows from r on, row r + g working out value j - g at step j. From step ROWS on
  // every row is past its first value, and up to the first value written off the screen
  // none needs a test.
  template <std::size_t STEP, std::size_t ROWS>
  void RowsAtOnce(std::size_t r) {
    std::size_t j = 0;
    auto anySteps = [&](std::size_t until) {
      for (; j < until; ++j) {
        for (std::size_t g = 0; g < ROWS; ++g) {
          if (j >= g && j - g < values_) AnyValue<STEP>(r + g, j - g);
        }
      }
    };
    const std::size_t plainFrom = ROWS;
    const std::size_t plainTo = plainValues_;
    if (plainFrom < plainTo) {
      anySteps(plainFrom);
      // The first row's row above is finished: its three samples join the sums ahead. Each
      // later row reads the row above from the values that row has just worked out, kept in
      // registers: at step 1 its values one before, at and one after this one's column, at
      // step 2 the one before (its right neighbour) and the one at it (itself and its right
      // neighbour). Each row's pointer is at its value's pixel, the fixed sums one block on.
      std::uint8_t* const lead = lead_.data();
      {
        const std::uint8_t* const above = Pixels(r - 1);
        const std::uint8_t* const fixed = Fixed(r);
        for (std::size_t k = 1; k + 1 < columns_; ++k) {
          lead[k] = static_cast<std::uint8_t>(fixed[k] + above[k - 1] + above[k] + above[k + 1]);
        }
      }
      // Everything is held one above here, values too: ten samples so held sum to the index
      // of the table of values held one above, with nothing to add or take away.
      const std::uint8_t* const held = held_.data();
      const std::ptrdiff_t fixedOffset = fixedOffset_;
      const std::uint8_t* firstSums = lead + 1 + j * STEP;
      auto lane = [&](std::size_t g) { return Pixels(r + g) + 1 + (j - g) * STEP; };
      // Row g's value two before the one it works out next, as the row below reads it.
      auto twoBefore = [&](std::size_t g) { return Pixels(r + g)[(j - g - 1) * STEP]; };
      // At step 2 a value and its right neighbour in one store, looked up beside the value.
      const std::uint16_t* const heldPairs = heldPairs_.data();
      auto put = [heldPairs](std::uint8_t*& at, std::size_t index, std::size_t value) {
        if constexpr (STEP == 2) {
          std::memcpy(at, heldPairs + index, sizeof(std::uint16_t));
        } else {
          static_cast<void>(heldPairs);  // the pairs' table is for step 2 alone
          *at = static_cast<std::uint8_t>(value);
        }
        at += STEP;
      };
      if constexpr (ROWS == 2) {
        std::uint8_t *firstAt = lane(0), *secondAt = lane(1);
        std::size_t firstLeft = firstAt[-1], secondLeft = secondAt[-1];
        std::size_t firstTwoLeft = twoBefore(0);
#pragma GCC unroll 2
        for (; j < plainTo; ++j) {
          const std::size_t firstSum = *firstSums + firstLeft;
          const std::size_t firstValue = held[firstSum];
          std::size_t secondSum = 0;
          if constexpr (STEP == 1) {
            secondSum = secondAt[fixedOffset] + firstTwoLeft + firstLeft + firstValue + secondLeft;
          } else {
            secondSum = secondAt[fixedOffset] + firstTwoLeft + 2 * firstLeft + secondLeft;
          }
          const std::size_t secondValue = held[secondSum];
          put(firstAt, firstSum, firstValue);
          put(secondAt, secondSum, secondValue);
          firstSums += STEP;
          firstTwoLeft = firstLeft;
          firstLeft = firstValue;
          secondLeft = secondValue;
        }
      } else {
        static_assert(ROWS == 1);
        std::uint8_t* at = lane(0);
        std::size_t left = at[-1];
        for (; j < plainTo; ++j, firstSums += STEP) {
          const std::size_t sum = *firstSums + left;
          const std::size_t value = held[sum];
          put(at, sum, value);
          left = value;
        }
      }
    }
    anySteps(values_ + ROWS - 1);
  }

  std::size_t step_;
  std::size_t values_;  // per row
  std::size_t rows_;
  std::size_t columns_;
  std::array<std::uint8_t, HIGHEST_SAMPLE_SUM - LOWEST_SAMPLE_SUM + 1> held_{};  // the values held one above
  std::array<std::uint16_t, HIGHEST_SAMPLE_SUM - LOWEST_SAMPLE_SUM + 1> heldPairs_{};  // and twice, for a pair
  std::ptrdiff_t fixedOffset_;
  // Rows yFirst - 1 .. yLast + 1 of pixels, then as many of fixed sums. Left as allocated
  // but for the pixels: every fixed sum is written before it is read.
  std::unique_ptr<std::uint8_t[]> cells_;
  std::vector<std::uint8_t> lead_;     // the sums ahead of the first row of those worked out at once
  std::vector<std::int16_t> written_;  // one row
  std::size_t shownColumns_ = 0;       // buffer columns before the screen's right edge
  std::size_t plainValues_ = 0;
};

}  // namespace

void SmoothRegion(Services& services, const SmoothingPasses& smoothing) {
  if (!FilterTakes(smoothing)) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SmoothRegion");
  PassFilter filter(smoothing, services.display);
  PolledRow row = {.x = smoothing.xFirst,
                   .y = smoothing.yFirst,
                   .step = smoothing.xStep,
                   .pairs = smoothing.writeRightNeighbour,
                   .poll = smoothing.keyPoll};
  for (int pass = 1; pass <= smoothing.passes; ++pass) {
    filter.Pass();
    for (std::size_t r = 1; r <= filter.RowCount(); ++r) {
      row.y = static_cast<std::int16_t>(smoothing.yFirst - 1 + static_cast<int>(r));
      if (!services.display.WriteRowPolling(services.keyboard, row, filter.Written(r)).Empty()) EndProgram();
    }
  }
}
