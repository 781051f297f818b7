// The whole painting of the scene as the main sequence paints it, from the seed of the
// clock reading 45000.5 on a fresh headless screen, with the moon as it is and softened.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Program.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// The clock reads 45000.5 however often the painting is repeated.
class StoppedClock : public HeadlessBackend {
 public:
  float SecondsSinceMidnight(bool /*waiting*/) override { return 45000.5f; }
};

void PaintScene(benchmark::State& state) {
  StoppedClock backend;
  auto program = std::make_unique<Program>(backend);
  program->smoothMoon = state.range(0) != 0;
  for (auto _ : state) {
    program->services.display.SetGraphicsMode();
    program->PaintScene();
    benchmark::DoNotOptimize(program->services.display.Pixels().data());
  }
}

}  // namespace

BENCHMARK(PaintScene)->ArgName("smoothMoon")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
