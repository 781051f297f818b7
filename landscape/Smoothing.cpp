#include "landscape/Smoothing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "landscape/RegionCopy.h"
#include "landscape/SmoothedAttribute.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

namespace {

constexpr std::string_view HINT_TEXT = "'z'-ugnis, 'x'-tirsti dumai";
// One more blank than the hint has characters.
constexpr std::string_view HINT_BLANK = "                            ";
static_assert(HINT_BLANK.size() == HINT_TEXT.size() + 1);

// One row of the filter. Everything a value needs except the value written just before it
// is known before the row starts: the row above was finished earlier in the pass, the row
// below is not touched until later, and in the row itself only columns left of the value
// have been written. So the samples are read once for the whole row, before it, and
// the only serial step left is adding the previous value where the in-place rule makes it
// a sample: always as the left neighbour at step 1, as the written right neighbour at
// step 2, and at step 1 with a right neighbour also as the centre, twice.
class RowFilter {
 public:
  RowFilter(const SmoothingPasses& smoothing, const SmoothedAttributes& attributes)
      : xFirst_(smoothing.xFirst),
        xStep_(smoothing.xStep),
        leftIsPrevious_(PreviousValueWeight(smoothing) >= 1),
        centreIsPrevious_(PreviousValueWeight(smoothing) == 3),
        above_(SampledColumns(smoothing)),
        level_(above_.size()),
        below_(above_.size()),
        values_(ValuesPerRow(smoothing)),
        attributes_(attributes) {}

  // The row's new values, in the order they are written.
  const std::vector<std::int16_t>& Compute(const Display& display, int y) {
    ReadRow(display, y - 1, above_);
    ReadRow(display, y, level_);
    ReadRow(display, y + 1, below_);
    // The first value of a row has no previous one: its samples are all as read.
    int sum = FixedSamples(1);
    if (centreIsPrevious_) sum += 2 * level_[1];
    if (leftIsPrevious_) sum += level_[0];
    values_[0] = attributes_.For(sum);
    if (centreIsPrevious_) {
      FollowRow<3>();
    } else if (leftIsPrevious_) {
      FollowRow<1>();
    } else {
      FollowRow<0>();
    }
    return values_;
  }

 private:
  // The samples of the value at buffer column x that do not depend on the value before it.
  int FixedSamples(std::size_t x) const {
    int sum = above_[x - 1] + below_[x - 1] + above_[x] + below_[x] + above_[x + 1] + below_[x + 1] + level_[x + 1];
    if (!centreIsPrevious_) sum += 2 * level_[x];
    if (!leftIsPrevious_) sum += level_[x - 1];
    return sum;
  }

  // The values after the first, the previous one counted `previousWeight` times. One loop
  // and a constant weight keep the chain from value to value down to an add and a load;
  // the fixed samples are summed beside it. Where the previous value was written off the
  // screen (left of it), its pixel still reads -1.
  template <int previousWeight>
  void FollowRow() {
    const std::size_t step = static_cast<std::size_t>(xStep_);
    int previous = values_[0];
    for (std::size_t i = 1; i < values_.size(); ++i) {
      const int column = xFirst_ + static_cast<int>(i * step);
      int sum = FixedSamples(1 + i * step);
      if constexpr (previousWeight == 3) {
        sum += (column > 0 ? previous : -1) + 2 * (column >= 0 ? previous : -1);
      } else if constexpr (previousWeight == 1) {
        sum += column > 0 ? previous : -1;
      }
      previous = attributes_.For(sum);
      values_[i] = static_cast<std::int16_t>(previous);
    }
  }

  // Columns xFirst - 1 onwards of one row as the screen reads them, -1 off the screen.
  // Coordinates beyond 16 bits wrap as the screen's do, which lands them off it as well.
  void ReadRow(const Display& display, int y, std::vector<int>& row) const {
    const int first = xFirst_ - 1;
    const int end = first + static_cast<int>(row.size());
    if (y < 0 || y >= SCREEN_HEIGHT || end <= 0 || first >= SCREEN_WIDTH) {
      std::fill(row.begin(), row.end(), -1);
      return;
    }
    const int from = std::max(first, 0);
    const int to = std::min(end, SCREEN_WIDTH);
    std::fill(row.begin(), row.begin() + (from - first), -1);
    std::fill(row.begin() + (to - first), row.end(), -1);
    const std::uint8_t* pixels = display.Pixels().data() + y * SCREEN_WIDTH;
    for (int x = from; x < to; ++x) row[static_cast<std::size_t>(x - first)] = pixels[x];
  }

  int xFirst_;
  int xStep_;
  bool leftIsPrevious_;
  bool centreIsPrevious_;
  std::vector<int> above_, level_, below_;
  std::vector<std::int16_t> values_;
  const SmoothedAttributes& attributes_;
};

// After the region's first value, the rest of it at once when nothing can happen before
// its last write: the backend is not due and no key can come for any of the polls. Only
// the region's last state is then seen, and the work and polls are noted as made.
bool SmoothRestAtOnce(Services& services, const SmoothingPasses& smoothing, const SmoothedAttributes& attributes) {
  if (!RegionCopy::Suits(smoothing)) return false;
  const std::uint64_t writesPerValue = smoothing.writeRightNeighbour ? 2 : 1;
  const auto rows = static_cast<std::uint64_t>(smoothing.yLast - smoothing.yFirst + 1);
  const std::uint64_t perRow = ValuesPerRow(smoothing);
  const std::uint64_t values = static_cast<std::uint64_t>(smoothing.passes) * rows * perRow - 1;
  Activity& activity = services.activity;
  if (values == 0 || !activity.QuietFor(values * writesPerValue) || !services.keyboard.KeyPollsWouldBeEmpty(values)) {
    return false;
  }
  RegionCopy copy(smoothing, services.display, attributes);
  copy.SmoothAfterFirstValue();
  std::uint64_t written = 0;
  for (int y = smoothing.yFirst; y <= smoothing.yLast; ++y) {
    // With one pass the first value is already the last one written there.
    const std::size_t first = smoothing.passes == 1 && y == smoothing.yFirst ? 1 : 0;
    const std::span<const std::int16_t> last = copy.FinalValues(y, first);
    services.display.SetPixelsAlongRow(smoothing.xFirst + static_cast<int>(first) * smoothing.xStep,
                                       static_cast<std::int16_t>(y), smoothing.xStep, last,
                                       smoothing.writeRightNeighbour);
    written += last.size() * writesPerValue;
  }
  activity.NoteQuietWork(values * writesPerValue - written);
  const std::uint64_t writesAfterLastPoll = smoothing.keyPoll == KeyPollPoint::BEFORE_WRITE ? writesPerValue : 0;
  services.keyboard.SkipEmptyPolls(activity.Work() - writesAfterLastPoll);
  return true;
}

}  // namespace

void SmoothRegion(Services& services, const SmoothingPasses& smoothing) {
  // Held in locals so that the loops keep them in registers whatever the writes alias.
  const std::int16_t xFirst = smoothing.xFirst, xLast = smoothing.xLast, xStep = smoothing.xStep;
  const std::int16_t yFirst = smoothing.yFirst, yLast = smoothing.yLast, passes = smoothing.passes;
  const bool writeRightNeighbour = smoothing.writeRightNeighbour;
  const KeyPollPoint keyPoll = smoothing.keyPoll;
  // A step below 1 would never reach the last column.
  if (xStep < 1) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SmoothRegion");
  if (xLast < xFirst) return;
  Display& display = services.display;
  Keyboard& keyboard = services.keyboard;
  Activity& activity = services.activity;
  const std::uint64_t writesPerValue = writeRightNeighbour ? 2 : 1;
  const std::uint64_t writesAfterLastPoll = keyPoll == KeyPollPoint::BEFORE_WRITE ? writesPerValue : 0;
  auto pollAndWrite = [&](int column, std::int16_t y, std::int16_t newColour) {
    const auto x = static_cast<std::int16_t>(column);
    if (keyPoll == KeyPollPoint::BEFORE_WRITE) EndProgramOnKey(keyboard);
    display.SetPixel(x, y, newColour);
    if (writeRightNeighbour) display.SetPixel(static_cast<std::int16_t>(x + 1), y, newColour);
    if (keyPoll == KeyPollPoint::AFTER_WRITE) EndProgramOnKey(keyboard);
  };
  const SmoothedAttributes attributes(smoothing.divisor);
  RowFilter filter(smoothing, attributes);
  // The region's first poll may follow a poll with nothing drawn between, which counts as
  // waiting; every later one follows a write.
  bool firstOfRegion = true;
  for (std::int16_t pass = 1; pass <= passes; ++pass) {
    for (std::int16_t y = yFirst; y <= yLast; ++y) {
      // Reading has no effect, so the whole row can be worked out before its first write;
      // the writes and polls then follow in the program's order, and a key seen after
      // any of them ends the program with exactly the pixels written so far.
      std::span<const std::int16_t> values = filter.Compute(display, y);
      // Added in 32 bits so that a last column near 32767 cannot wrap round.
      int column = xFirst;
      if (firstOfRegion) {
        pollAndWrite(column, y, values.front());
        values = values.subspan(1);
        column += xStep;
        firstOfRegion = false;
        if (SmoothRestAtOnce(services, smoothing, attributes)) return;
      }
      if (values.empty()) continue;
      // With the backend not due before the row's last write, no key waiting and none to
      // be typed before any of the row's polls, nothing can happen between the writes:
      // every poll would find the queue empty.
      if (activity.QuietFor(values.size() * writesPerValue) && keyboard.KeyPollsWouldBeEmpty(values.size())) {
        display.SetPixelsAlongRow(column, y, xStep, values, writeRightNeighbour);
        keyboard.SkipEmptyPolls(activity.Work() - writesAfterLastPoll);
        continue;
      }
      for (const std::int16_t newColour : values) {
        pollAndWrite(column, y, newColour);
        column += xStep;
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
