#pragma once
// The key hint shown on text row 1 while the volcano's rectangle is softened.
#include "smoothing/SmoothingPasses.h"

struct Services;

// The volcano's rectangle under the hint: every column, two passes, a key seen before the
// value is written.
inline constexpr SmoothingPasses HINT_SMOOTHING = {.xFirst = 100,
                                                   .xLast = 290,
                                                   .xStep = 1,
                                                   .yFirst = 200,
                                                   .yLast = 310,
                                                   .passes = 2,
                                                   .divisor = 10.0f,
                                                   .writeRightNeighbour = false,
                                                   .keyPoll = KeyPollPoint::BEFORE_WRITE};
static_assert(FilterTakes(HINT_SMOOTHING));

// Shows the key hint on text row 1, softens HINT_SMOOTHING's rectangle, then blanks the
// hint; a key ends the program during the softening with the hint still shown.
void ShowHintAndSmooth(Services& services);
