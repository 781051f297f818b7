#include "landscape/Ground.h"

#include <cmath>

#include "landscape/Smoothing.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

void DrawGround(Services& services) {
  Display& display = services.display;
  RandomSource& random = services.random;
  // Only the even columns are painted; the softening writes each value to its odd
  // neighbour too. Column 640 lies off the screen but still draws its random numbers,
  // so the picture after it depends on them.
  for (std::int16_t groundColumn = 0; groundColumn <= 640; groundColumn += 2) {
    const auto topRow =
        static_cast<std::int16_t>(std::floor(5.0L * static_cast<long double>(random.Next())) + 295.0L);
    for (std::int16_t groundRow = topRow; groundRow <= 450; ++groundRow) {
      const long double r = random.Next();
      const long double argument =
          static_cast<long double>(groundColumn) / 100.0L * static_cast<long double>(groundRow) * r;
      const long double colour = std::fabs(std::cos(argument) * 10.0L);
      display.SetPixel(groundColumn, groundRow, static_cast<std::int16_t>(RoundHalfEven(colour)));
    }
  }
  SmoothRegion(services, 0, 640, 2, 295, 460, 3, 10.0f, true, KeyPollPoint::AFTER_WRITE);
}
