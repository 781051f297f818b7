#include "platform/linux/Scaling.h"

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

int WholeScale(int width, int height) {
  return std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
}

ScreenArea ChangedArea(const PixelGrid& now, const PixelGrid& shown) {
  ScreenArea area;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const std::uint8_t* a = now.data() + y * SCREEN_WIDTH;
    const std::uint8_t* b = shown.data() + y * SCREEN_WIDTH;
    if (std::memcmp(a, b, SCREEN_WIDTH) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = SCREEN_WIDTH - 1;
    while (a[last] == b[last]) --last;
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

void WriteScaled(const PixelGrid& pixels, const DeviceColours& colours, int scale, ScreenArea area,
                 std::uint32_t* target, int pitch) {
  if (area.Empty()) return;
  const int deviceWidth = (area.lastX - area.firstX + 1) * scale;
  auto* row = reinterpret_cast<std::uint8_t*>(target);
  for (int y = area.firstY; y <= area.lastY; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(row);
    const std::uint8_t* attributes = pixels.data() + y * SCREEN_WIDTH;
    for (int x = area.firstX; x <= area.lastX; ++x) {
      const std::uint32_t colour = colours[attributes[x] & 0x0F];
      for (int i = 0; i < scale; ++i) *out++ = colour;
    }
    // The other device rows of this pixel row are copies of the first.
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(row + copy * pitch, row, static_cast<std::size_t>(deviceWidth) * sizeof(std::uint32_t));
    }
    row += scale * pitch;
  }
}
