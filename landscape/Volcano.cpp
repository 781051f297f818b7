#include "landscape/Volcano.h"

#include <cmath>

#include "platform/Numbers.h"
#include "platform/Services.h"

namespace {

// The constants are singles; widening them keeps their single-precision values.
constexpr long double BAND_FIRST = 2.0f;
constexpr long double BAND_LAST = 2.7f;
constexpr long double FLANK_LAST = 0.4f;
constexpr long double SNOW_LINE = 250.0f;

struct RibPoint {
  float x;
  float y;
};

// The lean and the base wobble of a rib depend only on its phase, so their cosine and
// sine are worked out once per rib rather than twice per segment.
struct Rib {
  explicit Rib(float ribPhase)
      : phase(ribPhase),
        lean(std::cos(phase / 2.0L + static_cast<long double>(0.5f))),
        wobble(std::sin(phase - static_cast<long double>(0.35f)) * 5.0L) {}

  RibPoint Point(float step, float height) const {
    const long double x = lean * step + phase * 45.0L + 100.0L;
    const long double y = wobble + height;
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  long double phase;
  long double lean;
  long double wobble;
};

}  // namespace

void DrawVolcano(Services& services) {
  Display& display = services.display;
  float ribPhase = 0;
  float stripe = 0;
  float bodyColour = 0;
  float flankColour = 0;
  for (std::int16_t ribNumber = 1; ribNumber <= 40; ++ribNumber) {
    float prevStep = 1;
    float prevY = 300;
    const Rib rib(ribPhase);
    for (std::int16_t ribStep = 1; ribStep <= 90; ++ribStep) {
      EndProgramOnKey(services.keyboard);
      const long double r = services.random.Next();
      const long double step = ribStep;
      const auto ribY = static_cast<float>(300.0L - (step * step / 120.0L + r * 5.0L));
      stripe = stripe + 1;
      if (stripe > 2) stripe = 1;
      if (stripe == 1) {
        bodyColour = 8;
        flankColour = 1;
      }
      if (stripe == 2) {
        bodyColour = 4;
        flankColour = 6;
      }
      float lineColour = ribY < SNOW_LINE ? 8 : bodyColour;
      if (ribPhase > BAND_FIRST && ribPhase < BAND_LAST) lineColour = 4;
      if (ribPhase < FLANK_LAST && ribY > SNOW_LINE) lineColour = flankColour;
      const RibPoint from = rib.Point(ribStep, ribY);
      const RibPoint to = rib.Point(prevStep, prevY);
      display.DrawLine(from.x, from.y, to.x, to.y, ToInt16(lineColour, "DrawLine"));
      prevStep = ribStep;
      prevY = ribY;
    }
    // Accumulated in single precision: the band and flank rules depend on the exact
    // singles this sum reaches (rib 21 is just above 2, rib 28 just below 2.7).
    ribPhase = static_cast<float>(static_cast<long double>(ribPhase) + static_cast<long double>(0.1f));
  }
}
