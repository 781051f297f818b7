#include "eruption/Dot.h"

#include "platform/Display.h"
#include "platform/Numbers.h"

void DrawDot(Display& display, const EruptionState& state, float x, float y, float colour) {
  // The corner is stored as a single before the display rounds it, like any coordinate.
  const auto farX = static_cast<float>(static_cast<long double>(x) + state.dotSpan);
  const auto farY = static_cast<float>(static_cast<long double>(y) + state.dotSpan);
  const std::int16_t attribute = ToInt16(colour, "DrawDot");
  display.FillBox(x, y, farX, farY, attribute);
  display.DrawCircle(x, y, 1.0f, attribute);
}
