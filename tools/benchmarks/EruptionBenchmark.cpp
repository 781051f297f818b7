// Eruption frames on the headless screen, run cycle by cycle as the program runs them
// (50 frames and one empty key read). Items are frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Program.h"
#include "eruption/Eruption.h"
#include "platform/HeadlessBackend.h"

namespace {

void EruptionFrames(benchmark::State& bench) {
  const bool fireAndSmoke = bench.range(0) != 0;
  HeadlessBackend backend;
  auto program = std::make_unique<Program>(backend);
  Services& services = program->services;
  ProgramVariables& variables = program->variables;
  services.display.SetGraphicsMode();
  variables.changeColours = 1;
  variables.craterX = 190;
  variables.craterY = 230;
  variables.fireSwitch = fireAndSmoke ? 1 : -1;
  variables.smokeSwitch = fireAndSmoke ? 1 : -1;
  FillLaunchTables(services, program->eruption);
  for (auto _ : bench) {
    RunCycle(services, program->eruption, variables);
    benchmark::DoNotOptimize(services.display.Pixels().data());
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(program->eruption.framesStepped));
  bench.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(program->eruption.framesStepped), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(EruptionFrames)->ArgName("fire_and_smoke")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
