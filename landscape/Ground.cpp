#include "landscape/Ground.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "landscape/GroundTexture.h"
#include "platform/Services.h"
#include "smoothing/Smoothing.h"

namespace {

constexpr std::int16_t HIGHEST_TOP_ROW = 295;  // a column's top row is one of 295..299
constexpr long double TOP_ROW_CHOICES = 5;     // how many rows the top edge ranges over
constexpr std::int16_t BOTTOM_ROW = 450;       // every column's last row
constexpr std::int16_t LAST_COLUMN = 640;      // off the screen, but its numbers are drawn

}  // namespace

void DrawGround(Services& services) {
  Display& display = services.display;
  // Only the even columns are painted; the softening writes each value to its odd
  // neighbour too. Column 640 lies off the screen but still draws its random numbers,
  // so the picture after it depends on them.
  DrawLocally(services.random, [&display](RandomSource& random) {
    // A column's random numbers are drawn first and its colours worked out together, so
    // that the cosines are not held up by the generator's chain; the pixels are then
    // written in the same order. Nothing reads the generator between its draws.
    constexpr std::size_t MOST_ROWS = BOTTOM_ROW + 1 - HIGHEST_TOP_ROW;
    std::array<float, MOST_ROWS> numbers{};
    std::array<std::int16_t, MOST_ROWS> colours{};
    for (std::int16_t groundColumn = 0; groundColumn <= LAST_COLUMN; groundColumn += 2) {
      const auto topRow = static_cast<std::int16_t>(
          std::floor(TOP_ROW_CHOICES * static_cast<long double>(random.Next())) + HIGHEST_TOP_ROW);
      const std::size_t rows = topRow <= BOTTOM_ROW ? static_cast<std::size_t>(BOTTOM_ROW + 1 - topRow) : 0;
      random.NextBlock(std::span(numbers).first(rows));
      TextureColours(groundColumn, topRow, std::span(numbers).first(rows), std::span(colours).first(rows));
      display.SetPixelsDownColumn(groundColumn, topRow, std::span(colours).first(rows));
    }
  });
  SmoothRegion(services, GROUND_SMOOTHING);
}
