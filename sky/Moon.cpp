#include "sky/Moon.h"

#include <cmath>

#include "landscape/Smoothing.h"
#include "platform/Services.h"

namespace {

constexpr long double MOON_CENTRE_X = 450;
constexpr long double MOON_CENTRE_Y = 100;
constexpr long double STEP = 0.1f;  // a single, for both the angle and the radius
constexpr float FULL_TURN = 6.28f;
constexpr float MOON_RADIUS = 15;

// How far a jittered pixel lies from the spot, in x and in y, in units of its random
// number: 0.5 keeps the pixel in the spot's own column or row.
struct Jitter {
  long double x;
  long double y;
  std::int16_t colour;
};
constexpr Jitter STEP_PIXELS[] = {
    {0.5L, 1.0L, 15}, {1.0L, 0.5L, 14}, {1.0L, 1.0L, 15},
    {0.5L, 0.5L, 7},  {1.0L, 1.0L, 15}, {1.0L, 1.0L, 7},
};

}  // namespace

void DrawMoon(Services& services, float smooth) {
  Display& display = services.display;
  RandomSource& random = services.random;
  float angle = 0;
  float radius = 0;
  do {
    const long double wideAngle = angle;
    const auto spotX = static_cast<float>(std::cos(wideAngle) * radius + MOON_CENTRE_X);
    const auto spotY = static_cast<float>(std::sin(wideAngle) * radius + MOON_CENTRE_Y);
    // Accumulated in single precision: that is what gives 63 steps per ring and 150 rings.
    angle = static_cast<float>(wideAngle + STEP);
    if (angle > FULL_TURN) {
      radius = static_cast<float>(static_cast<long double>(radius) + STEP);
      angle = 0;
    }
    for (const Jitter& jitter : STEP_PIXELS) {
      const long double offsetX = jitter.x * random.Next(2);
      const long double offsetY = jitter.y * random.Next(2);
      display.SetPixel(static_cast<float>(spotX + offsetX), static_cast<float>(spotY + offsetY),
                       jitter.colour);
    }
  } while (!(radius > MOON_RADIUS));
  if (smooth == 1) {
    SmoothRegion(services, 430, 470, 1, 80, 120, 3, 11.0f, false, KeyPollPoint::AFTER_WRITE);
  }
}
