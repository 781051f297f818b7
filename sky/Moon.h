#pragma once
// The moon: a disc of jittered pixels around (450, 100), softened on request.
#include "landscape/SmoothingPasses.h"

struct Services;

// The softening of the disc's square: three passes, each sum divided by 11, so every pass
// dims the moon a little.
inline constexpr SmoothingPasses MOON_SMOOTHING = {.xFirst = 430,
                                                   .xLast = 470,
                                                   .xStep = 1,
                                                   .yFirst = 80,
                                                   .yLast = 120,
                                                   .passes = 3,
                                                   .divisor = 11.0f,
                                                   .writeRightNeighbour = false,
                                                   .keyPoll = KeyPollPoint::AFTER_WRITE};
static_assert(FilterTakes(MOON_SMOOTHING));

// The moon disc around (450, 100); softened by MOON_SMOOTHING when `smooth`.
void DrawMoon(Services& services, bool smooth);
