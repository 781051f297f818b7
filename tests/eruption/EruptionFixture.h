#pragma once
// A fresh program with the eruption's start values as the main sequence sets them, and
// helpers to look ahead at the random numbers a step is about to draw.
#include <cstdint>
#include <vector>

#include "app/EruptionCycle.h"
#include "eruption/LaunchTables.h"
#include "eruption/Dot.h"
#include "eruption/FrameStep.h"
#include "tests/TestSupport.h"

struct EruptionRun : HeadlessRun {
  explicit EruptionRun(HeadlessScript script = {}) : HeadlessRun(std::move(script)) {
    settings() = EruptionStartSettings(1);
    state().dotSpan = 2;
  }
  EruptionState& state() { return program->eruption; }
  EruptionSettings& settings() { return program->settings; }

  void Frame(std::int16_t n) { StepFrame(services(), state(), settings(), n); }
  void Fill() { FillLaunchTables(services(), state()); }
  void SetSwitches(float fire, float smoke) {
    settings().fireSwitch = fire;
    settings().smokeSwitch = smoke;
  }

  // The next `count` numbers the random source will give, without drawing them.
  std::vector<float> UpcomingDraws(int count) {
    RandomSource ahead = random();
    std::vector<float> draws;
    for (int i = 0; i < count; ++i) draws.push_back(ahead.Next());
    return draws;
  }
};
