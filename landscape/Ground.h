#pragma once
// The textured ground band, softened by the picture's filter.
#include "smoothing/SmoothingPasses.h"

struct Services;

// The ground's softening, over rows 295..460: only the even columns are painted, so every
// other column is worked out and its value written to the odd neighbour too.
inline constexpr SmoothingPasses GROUND_SMOOTHING = {.xFirst = 0,
                                                     .xLast = 640,
                                                     .xStep = 2,
                                                     .yFirst = 295,
                                                     .yLast = 460,
                                                     .passes = 3,
                                                     .divisor = 10.0f,
                                                     .writeRightNeighbour = true,
                                                     .keyPoll = KeyPollPoint::AFTER_WRITE};
static_assert(FilterTakes(GROUND_SMOOTHING));

// The textured ground band, y 295..450, softened by GROUND_SMOOTHING; a key ends the
// program during the softening.
void DrawGround(Services& services);
