#include "platform/ShownScreen.h"

#include <algorithm>
#include <cstring>

DeviceColours ToDeviceColours(const Palette& palette) {
  DeviceColours colours{};
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    colours[i] = 0xFF000000u | static_cast<std::uint32_t>(EightBitComponent(palette[i].red)) << 16 |
                 static_cast<std::uint32_t>(EightBitComponent(palette[i].green)) << 8 |
                 EightBitComponent(palette[i].blue);
  }
  return colours;
}

namespace {

constexpr int WORD = sizeof(std::uint64_t);
static_assert(SCREEN_WIDTH % WORD == 0);

std::uint64_t WordAt(const std::uint8_t* row, int x) {
  std::uint64_t word;
  std::memcpy(&word, row + x, WORD);
  return word;
}

// The first and the last column where two rows differ, eight at a time: this runs over
// every row of every frame, and most rows and most of a changed row are as they were.
// False when the rows are equal.
bool DifferingColumns(const std::uint8_t* before, const std::uint8_t* now, int& first, int& last) {
  if (std::memcmp(before, now, SCREEN_WIDTH) == 0) return false;
  int x = 0;
  while (WordAt(before, x) == WordAt(now, x)) x += WORD;
  first = x;
  while (before[first] == now[first]) ++first;
  int end = SCREEN_WIDTH - WORD;
  while (WordAt(before, end) == WordAt(now, end)) end -= WORD;
  last = end + WORD - 1;
  while (before[last] == now[last]) --last;
  return true;
}

}  // namespace

ScreenArea ChangedArea(const PixelGrid& now, const PixelGrid& before) {
  ScreenArea area;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH;
    int first = 0, last = 0;
    if (!DifferingColumns(before.data() + start, now.data() + start, first, last)) continue;
    if (area.Empty()) {
      area = {first, y, last, y};
    } else {
      area.firstX = std::min(area.firstX, first);
      area.lastX = std::max(area.lastX, last);
      area.lastY = y;
    }
  }
  return area;
}
