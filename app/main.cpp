#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/linux/WindowBackend.h"

namespace {

constexpr int NO_DISPLAY = 1;
constexpr int BAD_COMMAND_LINE = 2;

WindowPlace PlaceFor(const LaunchOptions& options) {
  switch (options.placement) {
    case Placement::FullScreen: return {WindowPlace::Kind::FullScreen, 0};
    case Placement::Window: return {WindowPlace::Kind::Window, 0};
    case Placement::RootWindow: return {WindowPlace::Kind::ExistingWindow, 0};
    case Placement::ExistingWindow: return {WindowPlace::Kind::ExistingWindow, options.windowId};
  }
  return {};
}

StartSettings StartFor(const LaunchOptions& options) {
  StartSettings start{options.softMoon, options.coloursMayChange, false};
  if (options.InExistingWindow()) {
    // A screen-saver hack has nobody to ask: the default answers, and the eruption at
    // its liveliest from the start.
    start.softMoon = start.softMoon.value_or(false);
    start.coloursMayChange = start.coloursMayChange.value_or(true);
    start.fireAndSmokeAtStart = true;
  }
  return start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = ParseCommandLine(arguments, std::getenv("XSCREENSAVER_WINDOW"));
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ugnikalnis: %s (see ugnikalnis --help)\n", fault->c_str());
    return BAD_COMMAND_LINE;
  }
  const LaunchOptions& options = std::get<LaunchOptions>(parsed);
  if (options.showHelp) {
    std::fputs(UsageText("ugnikalnis").c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (options.showVersion) {
    std::printf("ugnikalnis %s\n", UGNIKALNIS_VERSION);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }

  WindowBackend window(options.scaleMode);
  if (options.clockReading) window.FixClock(*options.clockReading);
  if (const auto failure = window.Open(PlaceFor(options))) {
    std::fprintf(stderr, "ugnikalnis: %s\n", failure->c_str());
    return NO_DISPLAY;
  }
  // The program's fixed-size tables are too large for the stack.
  auto program = std::make_unique<Program>(window, StartFor(options));
  program->Run();
  window.Close();
  return 0;
}
