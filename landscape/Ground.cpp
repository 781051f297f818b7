#include "landscape/Ground.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "landscape/GroundTexture.h"
#include "landscape/Smoothing.h"
#include "platform/Services.h"

void DrawGround(Services& services) {
  Display& display = services.display;
  // Only the even columns are painted; the softening writes each value to its odd
  // neighbour too. Column 640 lies off the screen but still draws its random numbers,
  // so the picture after it depends on them.
  DrawLocally(services.random, [&display](RandomSource& random) {
    // A column's random numbers are drawn first and its colours worked out together, so
    // that the cosines are not held up by the generator's chain; the pixels are then
    // written in the same order. Nothing reads the generator between its draws.
    constexpr std::size_t MOST_ROWS = 451 - 295;
    std::array<float, MOST_ROWS> numbers{};
    std::array<std::int16_t, MOST_ROWS> colours{};
    for (std::int16_t groundColumn = 0; groundColumn <= 640; groundColumn += 2) {
      const auto topRow =
          static_cast<std::int16_t>(std::floor(5.0L * static_cast<long double>(random.Next())) + 295.0L);
      const std::size_t rows = topRow <= 450 ? static_cast<std::size_t>(451 - topRow) : 0;
      random.NextBlock(std::span(numbers).first(rows));
      TextureColours(groundColumn, topRow, std::span(numbers).first(rows), std::span(colours).first(rows));
      display.SetPixelsDownColumn(groundColumn, topRow, std::span(colours).first(rows));
    }
  });
  SmoothRegion(services, GROUND_SMOOTHING);
}
