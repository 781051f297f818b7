#pragma once
// How the main sequence wants its painting steps shown: each step's share of the painting
// time and the drawing work it does in it (Display::Work() units). The window and the web
// page pace the painting by it; tests/app/PaintingPlanTest ties each step's work to what the
// step really draws.
#include <array>

#include "platform/Backend.h"

struct PaintingPlan {
  StepPlan ground;
  StepPlan volcano;
  StepPlan hintAndSmoothing;
  StepPlan calmPalette;
  StepPlan stars;
  StepPlan moon;

  // The steps in the order the main sequence runs them.
  std::array<const StepPlan*, 6> InOrder() const {
    return {&ground, &volcano, &hintAndSmoothing, &calmPalette, &stars, &moon};
  }
};

// 5.2 s in all; with the pause of just over a second before it the user waits about 6 s
// from the second answer to the eruption, inside 4..8 s with room on either side for a
// machine that is slower at the work itself. The hint stays while its smoothing runs, so
// that step's share is what keeps the hint readable; it must stay above 1 s.
// The expected work and the ground's lead are measured (tests/app/PaintingPlanTest ties
// them to the real painting): the ground and the stars vary a little with the seed, the
// moon with the first answer (56,700 crisp, 61,743 soft).
inline constexpr PaintingPlan PAINTING_PLAN = {
    .ground = {.seconds = 1.8, .expectedWork = 369'150, .holdForShare = true, .leadWork = 49'450, .leadSeconds = 0.5},
    .volcano = {.seconds = 0.8, .expectedWork = 3'600, .holdForShare = true},
    .hintAndSmoothing = {.seconds = 1.3, .expectedWork = 42'400, .holdForShare = false},
    .calmPalette = {.seconds = 0.2, .expectedWork = 6, .holdForShare = true},
    .stars = {.seconds = 0.3, .expectedWork = 95, .holdForShare = true},
    .moon = {.seconds = 0.8, .expectedWork = 59'200, .holdForShare = true},
};
