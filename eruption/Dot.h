#pragma once
// The dot every particle and every repainted ring slot is drawn as.
#include "platform/Display.h"
#include "platform/Numbers.h"

inline constexpr float DOT_SPAN = 2;  // the square reaches from (x, y) to (x + 2, y + 2)

// A 3 x 3 square from (x, y) to (x + DOT_SPAN, y + DOT_SPAN) plus a radius-1 circle
// around (x, y), which adds one pixel left of the square and one above it. Always
// inlined: every frame draws two, and as a call each one's values went through memory.
[[gnu::always_inline]] inline void DrawDot(Display& display, float x, float y, float colour) {
  // The corner is stored as a single before the display rounds it, like any coordinate.
  // The sum of two singles rounded once to single is the same whether it is formed in
  // extended, in double or in single: both wider formats carry more than twice single's
  // 24 bits and two more, so their rounding to single is the correctly rounded sum.
  const float farX = x + DOT_SPAN;
  const float farY = y + DOT_SPAN;
  const std::int16_t attribute = ToInt16(colour, "DrawDot");
  // Rounded once for both shapes: the circle's centre is the box's first corner, and
  // coordinates that FillBox could round the circle can too.
  const ScreenPoint corner = {ScreenCoordinate(x, "FillBox"), ScreenCoordinate(y, "FillBox")};
  const ScreenPoint farCorner = {ScreenCoordinate(farX, "FillBox"), ScreenCoordinate(farY, "FillBox")};
  display.FillBoxThenCircle(corner, farCorner, attribute);
}
