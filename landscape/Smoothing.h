#pragma once
// The picture's one filter: an in-place average of ten samples around each pixel of a
// rectangle, pass after pass, polling the keyboard once per computed value. The samples
// are the eight neighbours and the pixel itself twice, each as the screen holds it when the
// value is worked out (-1 off the screen), so that every value reads those written before.
#include "landscape/SmoothingPasses.h"

struct Services;

// The ground's and the volcano's under the hint; the soft moon's is the moon's (sky/Moon.h).
inline constexpr SmoothingPasses GROUND_SMOOTHING = {.xFirst = 0,
                                                     .xLast = 640,
                                                     .xStep = 2,
                                                     .yFirst = 295,
                                                     .yLast = 460,
                                                     .passes = 3,
                                                     .divisor = 10.0f,
                                                     .writeRightNeighbour = true,
                                                     .keyPoll = KeyPollPoint::AFTER_WRITE};
inline constexpr SmoothingPasses HINT_SMOOTHING = {.xFirst = 100,
                                                   .xLast = 290,
                                                   .xStep = 1,
                                                   .yFirst = 200,
                                                   .yLast = 310,
                                                   .passes = 2,
                                                   .divisor = 10.0f,
                                                   .writeRightNeighbour = false,
                                                   .keyPoll = KeyPollPoint::BEFORE_WRITE};

static_assert(FilterTakes(GROUND_SMOOTHING) && FilterTakes(HINT_SMOOTHING));

void SmoothRegion(Services& services, const SmoothingPasses& smoothing);

// Shows the key hint on text row 1 while the volcano's rectangle is softened.
void ShowHintAndSmooth(Services& services);
