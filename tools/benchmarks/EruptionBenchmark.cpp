// Eruption frames on the headless screen, run cycle by cycle as the program runs them
// (50 frames and one empty key read). Items are frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/EruptionCycle.h"
#include "app/Program.h"
#include "eruption/LaunchTables.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

void EruptionFrames(benchmark::State& bench) {
  const bool fireAndSmoke = bench.range(0) != 0;
  HeadlessBackend backend(CyclesDrivenByCaller());
  auto program = std::make_unique<Program>(backend);
  Services& services = program->services;
  EruptionSettings& settings = program->settings;
  services.display.SetGraphicsMode();
  settings = EruptionStartSettings(true);
  settings.fireSwitch = fireAndSmoke;
  settings.smokeSwitch = fireAndSmoke;
  FillLaunchTables(services, program->eruption);
  for (auto _ : bench) {
    RunCycle(services, program->eruption, settings);
    benchmark::DoNotOptimize(services.display.Pixels().data());
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(program->eruption.framesStepped));
  bench.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(program->eruption.framesStepped), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(EruptionFrames)->ArgName("fire_and_smoke")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
