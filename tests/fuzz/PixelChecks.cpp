/*
 * Scans whole pixel grids and answers with the first offending position or a plain yes or no,
 * keeping nothing between calls.
 */
#include "tests/fuzz/PixelChecks.h"

#include <algorithm>
#include <cstring>

std::optional<std::pair<int, int>> StrayChange(const PixelGrid& before, const PixelGrid& now, ScreenBox box,
                                               std::optional<std::uint8_t> attribute) {
  // Raw pointers: the array's own operator[] is shared with instrumented code.
  const std::uint8_t* newPixels = now.data();
  const std::uint8_t* oldPixels = before.data();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const int row = y * SCREEN_WIDTH;
    // A whole-row compare comes first, so the pixel loop runs only on rows that differ.
    if (std::memcmp(newPixels + row, oldPixels + row, SCREEN_WIDTH) == 0) continue;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const std::uint8_t pixel = newPixels[row + x];
      if (pixel == oldPixels[row + x]) continue;
      const bool inside = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
      const bool right = attribute ? pixel == *attribute : pixel <= 15;
      if (!inside || !right) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

bool BoxHolds(const PixelGrid& now, ScreenBox box, std::uint8_t attribute) {
  // Clipping keeps the reads inside the array. A box wholly off the screen ends up with its start
  // beyond its end, say columns 700 to 639, so no pixel is read and the answer is true.
  const long top = std::max(box.top, 0L);
  const long bottom = std::min(box.bottom, long{SCREEN_HEIGHT - 1});
  const long left = std::max(box.left, 0L);
  const long right = std::min(box.right, long{SCREEN_WIDTH - 1});
  const std::uint8_t* pixels = now.data();
  for (long y = top; y <= bottom; ++y) {
    for (long x = left; x <= right; ++x) {
      if (pixels[y * SCREEN_WIDTH + x] != attribute) return false;
    }
  }
  return true;
}

bool AllAttributesValid(const PixelGrid& now) {
  const std::uint8_t* pixels = now.data();
  std::uint8_t highest = 0;
  // The maximum is gathered over the whole grid and judged once, with no early exit.
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) highest = std::max(highest, pixels[i]);
  return highest <= 15;
}
