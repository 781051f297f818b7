// The whole painting of the scene, from the seed of the clock reading 45000.5 on a
// fresh headless screen, with the moon as it is and softened.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Program.h"
#include "landscape/Ground.h"
#include "landscape/Smoothing.h"
#include "landscape/Volcano.h"
#include "platform/headless/HeadlessBackend.h"
#include "sky/Moon.h"
#include "sky/Palettes.h"
#include "sky/Stars.h"

namespace {

void PaintScene(benchmark::State& state) {
  const bool smoothMoon = state.range(0) != 0;
  HeadlessBackend backend;
  auto program = std::make_unique<Program>(backend);
  Services& services = program->services;
  for (auto _ : state) {
    services.display.SetGraphicsMode();
    services.random.Seed(45000.5);
    services.display.PrintLine("Palaukite...");
    DrawGround(services);
    DrawVolcano(services);
    ShowHintAndSmooth(services);
    SetPaletteCalm(services.display);
    DrawStars(services);
    DrawMoon(services, smoothMoon);
    benchmark::DoNotOptimize(services.display.Pixels().data());
  }
}

}  // namespace

BENCHMARK(PaintScene)->ArgName("smoothMoon")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
