#include "sky/Moon.h"

#include <array>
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
  double x;
  double y;
  std::int16_t colour;
};
constexpr Jitter STEP_PIXELS[] = {
    {0.5, 1.0, 15}, {1.0, 0.5, 14}, {1.0, 1.0, 15},
    {0.5, 0.5, 7},  {1.0, 1.0, 15}, {1.0, 1.0, 7},
};

// Every ring starts again from angle 0 and adds the same steps, so all rings pass
// through the same angles: each angle's cosine and sine are worked out on the first
// ring and looked up on the others.
class RingAngles {
 public:
  struct Direction {
    long double cosine;
    long double sine;
  };

  Direction At(std::size_t step, float angle) {
    Entry& entry = entries_[step];
    if (!entry.known || entry.angle != angle) {
      const long double wideAngle = angle;
      entry = {true, angle, {std::cos(wideAngle), std::sin(wideAngle)}};
    }
    return entry.direction;
  }

 private:
  struct Entry {
    bool known;
    float angle;
    Direction direction;
  };
  // More than a ring's 63 steps, so a ring with more steps could only be slower.
  std::array<Entry, 64> entries_{};
};

}  // namespace

void DrawMoon(Services& services, bool smooth) {
  Display& display = services.display;
  DrawLocally(services.random, [&display](RandomSource& random) {
    RingAngles ringAngles;
    std::size_t stepOfRing = 0;
    float angle = 0;
    float radius = 0;
    do {
      const RingAngles::Direction direction = ringAngles.At(stepOfRing, angle);
      const auto spotX = static_cast<float>(direction.cosine * radius + MOON_CENTRE_X);
      const auto spotY = static_cast<float>(direction.sine * radius + MOON_CENTRE_Y);
      // Accumulated in single precision: that is what gives 63 steps per ring and 150 rings.
      angle = static_cast<float>(static_cast<long double>(angle) + STEP);
      stepOfRing = (stepOfRing + 1) % 64;
      if (angle > FULL_TURN) {
        radius = static_cast<float>(static_cast<long double>(radius) + STEP);
        angle = 0;
        stepOfRing = 0;
      }
      // A spot near (450, 100) as a single plus an offset of whole 24-bit fractions, or
      // halves of them, fits in 34 bits: double holds the sum exactly, as extended
      // precision would, and it is rounded to single once on the way to the display.
      // Each pixel draws two numbers: the step's twelve are drawn together first, since
      // nothing reads the generator between them.
      std::array<float, 2 * std::size(STEP_PIXELS)> numbers;
      random.NextBlock(numbers);
      display.SetPixels<std::size(STEP_PIXELS)>([&](std::size_t i) {
        const Jitter& jitter = STEP_PIXELS[i];
        const double offsetX = jitter.x * numbers[2 * i];
        const double offsetY = jitter.y * numbers[2 * i + 1];
        return Display::PixelAt{static_cast<float>(static_cast<double>(spotX) + offsetX),
                                static_cast<float>(static_cast<double>(spotY) + offsetY), jitter.colour};
      });
    } while (!(radius > MOON_RADIUS));
  });
  if (smooth) SmoothRegion(services, MOON_SMOOTHING);
}
