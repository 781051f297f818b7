#include "landscape/Smoothing.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "landscape/SmoothedAttribute.h"
#include "platform/PolledRow.h"
#include "platform/Services.h"

namespace {

constexpr std::string_view HINT_TEXT = "'z'-ugnis, 'x'-tirsti dumai";
// One more blank than the hint has characters.
constexpr std::string_view HINT_BLANK = "                            ";
static_assert(HINT_BLANK.size() == HINT_TEXT.size() + 1);

// The filter one row at a time. In the order the program writes, a value's samples are the
// row above as this pass left it, finished before the row begins; the row below, the pixel
// itself and its right neighbour as the previous pass left them, untouched until the value
// is written; and its left neighbour, which is the value written just before it (for the
// row's first value, the pixel as it is). So all but the left neighbour are summed for the
// whole row first, in plain loops over the row that become vector code, and the only
// serial step left is adding the value just written.
//
// The rows are read one above what the screen holds (0 off the screen, 16 for 15), so
// that every sum fits in a byte: nine samples sum to at most 144, and the vector loops do
// sixteen columns at a time.
class RowFilter {
 public:
  explicit RowFilter(const SmoothingPasses& smoothing)
      : xFirst_(smoothing.xFirst),
        step_(smoothing.xStep),
        columns_((ValuesPerRow(smoothing) - 1) * static_cast<std::size_t>(smoothing.xStep) + 3),
        attributes_(smoothing.divisor),
        above_(columns_),
        level_(columns_),
        below_(columns_),
        fixed_(columns_),
        values_(ValuesPerRow(smoothing)) {}

  // Row y's new values, in the order they are written.
  std::span<const std::int16_t> Compute(const Display& display, int y) {
    ReadRow(display, y - 1, above_.data());
    ReadRow(display, y, level_.data());
    ReadRow(display, y + 1, below_.data());
    SumFixedSamples();
    return step_ == 1 ? FollowRow<1>() : FollowRow<2>();
  }

 private:
  static constexpr std::uint8_t OFF_SCREEN = 0;  // -1, read one above

  // Buffer column k holds screen column xFirst - 1 + k; the values' centres are at 1,
  // 1 + step, ... Every column's nine samples but the left neighbour are summed: at step 2
  // that is twice the sums needed, which costs less than picking the columns out.
  void SumFixedSamples() {
    const std::size_t columns = columns_;
    const std::uint8_t* const above = above_.data();
    const std::uint8_t* const level = level_.data();
    const std::uint8_t* const below = below_.data();
    std::uint8_t* const fixed = fixed_.data();
    for (std::size_t k = 1; k + 1 < columns; ++k) {
      fixed[k] = static_cast<std::uint8_t>(above[k - 1] + above[k] + above[k + 1] + below[k - 1] + below[k] +
                                           below[k + 1] + 2 * level[k] + level[k + 1]);
    }
  }

  template <std::size_t STEP>
  std::span<const std::int16_t> FollowRow() {
    const std::uint8_t* const fixed = fixed_.data() + 1;
    std::int16_t* const values = values_.data();
    const std::size_t count = values_.size();
    // Nine samples read one above and the left one as it is make the ten samples' sum + 9.
    int previous = level_[0] - 1;
    // Unrolled so that the loop's own counting does not outweigh the chain's three steps.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < count; ++i) {
      previous = attributes_.For(fixed[i * STEP] + previous - 9);
      values[i] = static_cast<std::int16_t>(previous);
    }
    return values_;
  }

  // The row's columns as the screen reads them, one above.
  void ReadRow(const Display& display, int y, std::uint8_t* row) const {
    const int first = xFirst_ - 1;
    const int end = first + static_cast<int>(columns_);
    if (y < 0 || y >= SCREEN_HEIGHT) {
      std::fill(row, row + columns_, OFF_SCREEN);
      return;
    }
    const int from = std::max(first, 0);
    const int to = std::min(end, SCREEN_WIDTH);
    std::fill(row, row + (from - first), OFF_SCREEN);
    std::fill(row + (to - first), row + columns_, OFF_SCREEN);
    const std::uint8_t* const pixels = display.Pixels().data() + y * SCREEN_WIDTH + from;
    std::uint8_t* const shown = row + (from - first);
    const std::size_t count = static_cast<std::size_t>(to - from);
    for (std::size_t i = 0; i < count; ++i) shown[i] = static_cast<std::uint8_t>(pixels[i] + 1);
  }

  int xFirst_;
  int step_;
  std::size_t columns_;
  SmoothedAttributes attributes_;
  std::vector<std::uint8_t> above_, level_, below_, fixed_;
  std::vector<std::int16_t> values_;
};

}  // namespace

void SmoothRegion(Services& services, const SmoothingPasses& smoothing) {
  if (!FilterTakes(smoothing)) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SmoothRegion");
  RowFilter filter(smoothing);
  PolledRow row = {.x = smoothing.xFirst,
                   .y = smoothing.yFirst,
                   .step = smoothing.xStep,
                   .pairs = smoothing.writeRightNeighbour,
                   .poll = smoothing.keyPoll};
  for (int pass = 1; pass <= smoothing.passes; ++pass) {
    for (int y = smoothing.yFirst; y <= smoothing.yLast; ++y) {
      // Reading has no effect, so the whole row is worked out before its first write; the
      // writes and polls then follow in the program's order, and a key seen by any poll
      // ends the program with exactly the pixels written before it.
      row.y = static_cast<std::int16_t>(y);
      if (!WriteRowPolling(services, row, filter.Compute(services.display, y)).Empty()) EndProgram();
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
