#include "sky/Stars.h"

#include "platform/Services.h"

void DrawStars(Services& services) {
  Display& display = services.display;
  RandomSource& random = services.random;
  for (std::int16_t attempt = 1; attempt <= 100; ++attempt) {
    // All three numbers are drawn even when the star is not set, so the sequence of
    // draws does not depend on what the landscape covers.
    const auto x = static_cast<float>(static_cast<long double>(random.Next()) * 630.0L);
    const auto y = static_cast<float>(static_cast<long double>(random.Next()) * 300.0L);
    const auto c = static_cast<float>(static_cast<long double>(random.Next()) * 4.0L);
    const std::int16_t colour = c >= 2 ? 15 : 7;
    if (display.GetPixel(x, y) == 0) display.SetPixel(x, y, colour);
  }
}
