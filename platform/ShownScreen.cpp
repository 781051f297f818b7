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

// Whether two rows are equal. Natively the C library's comparison is the fastest (vector
// code chosen for the processor it runs on); the page's wasm library compares byte by
// byte, several operations a pixel of the whole screen every cycle, so there the rows
// are compared eight pixels at a time with no early exit.
bool SameRow(const std::uint8_t* before, const std::uint8_t* now) {
#ifdef __EMSCRIPTEN__
  std::uint64_t difference = 0;
  for (int x = 0; x < SCREEN_WIDTH; x += WORD) difference |= WordAt(before, x) ^ WordAt(now, x);
  return difference == 0;
#else
  return std::memcmp(before, now, SCREEN_WIDTH) == 0;
#endif
}

}  // namespace

// The first and the last column where two rows differ, eight at a time: this runs over
// every row of every frame, and most rows and most of a changed row are as they were.
RowChange ChangedColumns(const PixelGrid& now, const PixelGrid& before, int y) {
  const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH;
  const std::uint8_t* was = before.data() + start;
  const std::uint8_t* is = now.data() + start;
  if (SameRow(was, is)) return {};
  int first = 0;
  while (WordAt(was, first) == WordAt(is, first)) first += WORD;
  while (was[first] == is[first]) ++first;
  int end = SCREEN_WIDTH - WORD;
  while (WordAt(was, end) == WordAt(is, end)) end -= WORD;
  int last = end + WORD - 1;
  while (was[last] == is[last]) --last;
  return {first, last};
}

ScreenArea ChangedArea(const PixelGrid& now, const PixelGrid& before) {
  return ChangedAreaByRow(now, before, [](int, RowChange) {});
}
