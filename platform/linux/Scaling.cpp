#include "platform/linux/Scaling.h"

#include <algorithm>
#include <cstring>

PictureScaler::Axis PictureScaler::MakeAxis(int targetLength, int pictureLength) {
  // Target pixel u covers [u * P, (u + 1) * P) and picture pixel i covers
  // [i * T, (i + 1) * T), with P and T the picture's and the target's lengths: whole
  // numbers throughout, so a whole factor gives exactly one pixel of full weight.
  Axis axis;
  axis.span = pictureLength;
  const long long p = pictureLength;
  const long long t = targetLength;
  for (long long u = 0; u < t; ++u) {
    const long long begin = u * p;
    const long long end = begin + p;
    const int first = static_cast<int>(begin / t);
    const int last = static_cast<int>((end - 1) / t);
    axis.first.push_back(first);
    axis.count.push_back(last - first + 1);
    axis.weightsAt.push_back(static_cast<int>(axis.weights.size()));
    for (long long i = first; i <= last; ++i) {
      axis.weights.push_back(static_cast<int>(std::min((i + 1) * t, end) - std::max(i * t, begin)));
    }
    const auto at = static_cast<std::size_t>(u);
    axis.repeats.push_back(u > 0 && axis.first[at] == axis.first[at - 1] && axis.count[at] == axis.count[at - 1] &&
                           std::equal(axis.weights.begin() + axis.weightsAt[at], axis.weights.end(),
                                      axis.weights.begin() + axis.weightsAt[at - 1]));
  }
  return axis;
}

PictureScaler::PictureScaler(const ScreenFit& fit)
    : columns_(MakeAxis(fit.width, SCREEN_WIDTH)), rows_(MakeAxis(fit.height, SCREEN_HEIGHT)) {}

TargetArea PictureScaler::Reach(ScreenArea area) const {
  if (area.Empty()) return {};
  // The first target pixel reaching into the area's first pixel, the last reaching
  // into its last one.
  auto span = [](const Axis& axis, int firstPixel, int lastPixel, int& begin, int& length) {
    const int size = static_cast<int>(axis.first.size());
    int u = 0;
    while (u < size && axis.first[u] + axis.count[u] - 1 < firstPixel) ++u;
    int v = u;
    while (v + 1 < size && axis.first[v + 1] <= lastPixel) ++v;
    begin = u;
    length = u < size ? v - u + 1 : 0;
  };
  TargetArea part;
  span(columns_, area.firstX, area.lastX, part.x, part.width);
  span(rows_, area.firstY, area.lastY, part.y, part.height);
  if (part.width == 0 || part.height == 0) return {};
  return part;
}

void PictureScaler::Write(const PixelGrid& pixels, const DeviceColours& colours, TargetArea part, std::uint32_t* target,
                          int pitch) const {
  auto* base = reinterpret_cast<std::uint8_t*>(target);
  const long long whole = static_cast<long long>(columns_.span) * rows_.span;
  for (int v = part.y; v < part.y + part.height; ++v) {
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(v) * pitch) + part.x;
    // Rows that cover the same picture rows alike are copies: every row of a whole
    // factor's square, and most rows when filling.
    if (v > part.y && rows_.repeats[v]) {
      std::memcpy(out, reinterpret_cast<std::uint8_t*>(out) - pitch, static_cast<std::size_t>(part.width) * 4);
      continue;
    }
    const int firstRow = rows_.first[v];
    const int rowCount = rows_.count[v];
    const int* rowWeights = rows_.weights.data() + rows_.weightsAt[v];
    for (int u = part.x; u < part.x + part.width; ++u) {
      if (u > part.x && columns_.repeats[u]) {
        *out = out[-1];
        ++out;
        continue;
      }
      const int firstColumn = columns_.first[u];
      const int columnCount = columns_.count[u];
      const std::uint8_t* corner = pixels.data() + firstRow * SCREEN_WIDTH + firstColumn;
      // Most target pixels lie inside one picture pixel, or inside one colour.
      bool plain = true;
      for (int j = 0; j < rowCount && plain; ++j)
        for (int i = 0; i < columnCount && plain; ++i) plain = corner[j * SCREEN_WIDTH + i] == corner[0];
      if (plain) {
        *out++ = colours[corner[0] & 0x0F];
        continue;
      }
      const int* columnWeights = columns_.weights.data() + columns_.weightsAt[u];
      long long red = 0, green = 0, blue = 0;
      for (int j = 0; j < rowCount; ++j) {
        for (int i = 0; i < columnCount; ++i) {
          const std::uint32_t colour = colours[corner[j * SCREEN_WIDTH + i] & 0x0F];
          const long long weight = static_cast<long long>(rowWeights[j]) * columnWeights[i];
          red += weight * ((colour >> 16) & 0xFF);
          green += weight * ((colour >> 8) & 0xFF);
          blue += weight * (colour & 0xFF);
        }
      }
      // The weighted mean to the nearest whole value, ties to even as every conversion
      // of the program rounds.
      auto channel = [whole](long long sum) {
        const long long quotient = sum / whole;
        const long long twiceRest = 2 * (sum % whole);
        const bool up = twiceRest > whole || (twiceRest == whole && quotient % 2 != 0);
        return static_cast<std::uint32_t>(quotient + (up ? 1 : 0));
      };
      *out++ = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }
  }
}
