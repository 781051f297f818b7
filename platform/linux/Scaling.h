#pragma once
// The picture as the window shows it: each pixel as a square of scale x scale device
// pixels in 32-bit ARGB, and only the part that changed since the last present redrawn,
// so that an eruption touching a small area costs a small update.
#include <array>
#include <cstdint>

#include "platform/Display.h"

using DeviceColours = std::array<std::uint32_t, PALETTE_SIZE>;  // ARGB per attribute

// The palette as device colours, each six-bit component as v * 255 / 63, rounded.
DeviceColours ToDeviceColours(const Palette& palette);

// The largest whole factor at which 640 x 480 fits `width` x `height` (at least 1).
int WholeScale(int width, int height);

// A rectangle of screen pixels, bounds inclusive; empty when `last*` < `first*`.
struct ScreenArea {
  int firstX = 0, firstY = 0, lastX = -1, lastY = -1;
  bool Empty() const { return lastX < firstX || lastY < firstY; }
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

inline constexpr ScreenArea WHOLE_SCREEN{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};

// The smallest area holding every pixel that differs between the two grids.
ScreenArea ChangedArea(const PixelGrid& now, const PixelGrid& shown);

// Writes `area` of the picture, scaled, to `target`, whose first row is the area's first
// device row and whose first column is its first device column; `pitch` is in bytes.
void WriteScaled(const PixelGrid& pixels, const DeviceColours& colours, int scale, ScreenArea area,
                 std::uint32_t* target, int pitch);
