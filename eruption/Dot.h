#pragma once
// The dot every particle and every repainted ring slot is drawn as.
#include "eruption/EruptionState.h"

class Display;

// A 3 x 3 square from (x, y) to (x + dotSpan, y + dotSpan) plus a radius-1 circle
// around (x, y), which adds one pixel left of the square and one above it.
void DrawDot(Display& display, const EruptionState& state, float x, float y, float colour);
