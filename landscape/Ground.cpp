#include "landscape/Ground.h"

#include <cmath>

#include "landscape/GroundTexture.h"
#include "landscape/Smoothing.h"
#include "platform/Services.h"

void DrawGround(Services& services) {
  Display& display = services.display;
  // Only the even columns are painted; the softening writes each value to its odd
  // neighbour too. Column 640 lies off the screen but still draws its random numbers,
  // so the picture after it depends on them.
  DrawLocally(services.random, [&display](RandomSource& random) {
    for (std::int16_t groundColumn = 0; groundColumn <= 640; groundColumn += 2) {
      const auto topRow =
          static_cast<std::int16_t>(std::floor(5.0L * static_cast<long double>(random.Next())) + 295.0L);
      const std::uint64_t rows = topRow <= 450 ? static_cast<std::uint64_t>(451 - topRow) : 0;
      display.SetPixelRun(rows, [&](auto& pixels) {
        for (std::int16_t groundRow = topRow; groundRow <= 450; ++groundRow) {
          pixels.Set(groundColumn, groundRow, TextureColour(groundColumn, groundRow, random.Next()));
        }
      });
    }
  });
  SmoothRegion(services, GROUND_SMOOTHING);
}
