#pragma once
// What every backend that shows the screen, or writes it to a file, needs of it: the
// palette as device colours and the part of the screen that changed since it was last
// shown. One definition, so the window, the pictures and the recording agree exactly.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Display.h"

// 0xAARRGGBB with alpha 0xFF, each six-bit component as v * 255 / 63 rounded.
using DeviceColour = std::uint32_t;
using DeviceColours = std::array<DeviceColour, PALETTE_SIZE>;

DeviceColours ToDeviceColours(const Palette& palette);

inline std::uint8_t RedOf(DeviceColour colour) { return static_cast<std::uint8_t>(colour >> 16); }
inline std::uint8_t GreenOf(DeviceColour colour) { return static_cast<std::uint8_t>(colour >> 8); }
inline std::uint8_t BlueOf(DeviceColour colour) { return static_cast<std::uint8_t>(colour); }

// A rectangle of screen pixels, bounds inclusive; empty when `last*` < `first*`.
struct ScreenArea {
  int firstX = 0, firstY = 0, lastX = -1, lastY = -1;
  bool Empty() const { return lastX < firstX || lastY < firstY; }
  int Width() const { return Empty() ? 0 : lastX - firstX + 1; }
  int Height() const { return Empty() ? 0 : lastY - firstY + 1; }
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

inline constexpr ScreenArea WHOLE_SCREEN{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};

// The columns of one row where two grids differ, first to last inclusive.
struct RowChange {
  int first = 0, last = -1;
  bool Empty() const { return last < first; }
};

// The changed columns of row `y` (0 <= y < SCREEN_HEIGHT); empty when the row is as it was.
RowChange ChangedColumns(const PixelGrid& now, const PixelGrid& before, int y);

// The smallest area holding every pixel whose attribute differs between the two grids,
// telling `eachRow(y, change)` on the way, top to bottom, each changed row's columns: a
// backend that copies only those spans does less than one copying the whole area.
template <typename EachRow>
ScreenArea ChangedAreaByRow(const PixelGrid& now, const PixelGrid& before, EachRow eachRow) {
  ScreenArea area;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const RowChange change = ChangedColumns(now, before, y);
    if (change.Empty()) continue;
    eachRow(y, change);
    if (area.Empty()) {
      area = {change.first, y, change.last, y};
    } else {
      area.firstX = std::min(area.firstX, change.first);
      area.lastX = std::max(area.lastX, change.last);
      area.lastY = y;
    }
  }
  return area;
}

// The smallest area holding every pixel whose attribute differs between the two grids.
ScreenArea ChangedArea(const PixelGrid& now, const PixelGrid& before);
