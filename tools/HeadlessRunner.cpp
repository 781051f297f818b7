// Runs the picture without a screen, from a given clock reading and keys, and writes
// what the screen shows when the run stops.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/PictureFile.h"
#include "tools/RunnerArguments.h"

namespace {

// The exit status for arguments the parser refuses, kept apart from the 1 that main returns when
// an output file cannot be written.
constexpr int BAD_ARGUMENTS = 2;

const char* ReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::Cycles: return "cycles";
    case StopReason::End: return "end";
    case StopReason::WaitKey: return "waitkey";
  }
  // Every case above returns, so this is reached only by a value outside the enumerators; without
  // it such a value would run off the end of the function.
  return "end";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = ParseRunnerArguments(arguments);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ugnikalnis-headless: %s\n", error->c_str());
    return BAD_ARGUMENTS;
  }
  const RunnerOptions& options = std::get<RunnerOptions>(parsed);

  HeadlessScript script;
  script.startKeys = options.keys;
  script.cycleKeys = options.keysAtCycle;
  const auto readings = ClockReadingsBeforeSeed(options.clock);
  script.clockReadings.assign(readings.begin(), readings.end());
  script.stopAfterCycle = options.cycles;
  HeadlessBackend backend(std::move(script));
  auto program = std::make_unique<Program>(backend);

  // Stays End when Run() returns by itself; a run that is cut short leaves through RunStopped,
  // which carries its own reason. The program is created outside the try block, so its screen and
  // counters can still be read after either ending.
  StopReason reason = StopReason::End;
  try {
    program->Run();
  } catch (const RunStopped& stop) {
    reason = stop.reason;
  }

  const Display& display = program->services.display;
  // An empty path means no dump was asked for. The dump goes first: if it fails, the PNG is not
  // attempted, and neither failure reaches the summary line below.
  if (!options.dumpPath.empty() && !WriteDump(display, options.dumpPath)) {
    std::fprintf(stderr, "ugnikalnis-headless: cannot write %s\n", options.dumpPath.c_str());
    return 1;
  }
  if (!options.pngPath.empty() && !WritePng(display, options.pngPath)) {
    std::fprintf(stderr, "ugnikalnis-headless: cannot write %s\n", options.pngPath.c_str());
    return 1;
  }
  // The casts make each counter match %llu, whatever unsigned type the platform uses for it.
  std::printf("stopped: %s cycles=%llu frames=%llu draws=%llu\n", ReasonName(reason),
              static_cast<unsigned long long>(program->eruption.cyclesRun),
              static_cast<unsigned long long>(program->eruption.framesStepped),
              static_cast<unsigned long long>(program->services.random.Draws()));
  return 0;
}
