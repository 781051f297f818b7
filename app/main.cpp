/*
 * Runs the window program from start to exit status: it parses the command line, answers --help or
 * --version, or else opens the window and runs the picture on it. Each stage returns early on
 * failure, so the picture starts only in an opened window.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/RunOptions.h"
#include "platform/Translation.h"
#include "platform/linux/WindowBackend.h"

namespace {

// PrintOrFail and RunGuarded also end with 1; the usage text documents both statuses.
constexpr int NO_DISPLAY = 1;
constexpr int BAD_COMMAND_LINE = 2;

int Main(const std::vector<std::string>& arguments) {
  const auto parsed = ParseCommandLine(arguments, std::getenv("XSCREENSAVER_WINDOW"));
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    const std::string message = TranslateFormat("%s (see ugnikalnis --help)", {*fault});
    std::fprintf(stderr, "ugnikalnis: %s\n", message.c_str());
    return BAD_COMMAND_LINE;
  }
  const LaunchOptions& options = std::get<LaunchOptions>(parsed);
  // Handled before the window is made, so help needs no display. It wins when --version is given
  // too.
  if (options.showHelp) return PrintOrFail("ugnikalnis", UsageText("ugnikalnis"), Printed::Help);
  if (options.showVersion) return PrintOrFail("ugnikalnis", "ugnikalnis " UGNIKALNIS_VERSION "\n", Printed::Version);

  WindowBackend window(options.scaleMode, options.clock, {options.captions, options.cyclesPerSecond});
  if (const auto failure = window.Open(options.placement, options.windowId)) {
    std::fprintf(stderr, "ugnikalnis: %s\n", failure->c_str());
    return NO_DISPLAY;
  }
  // The program's fixed-size tables are too large for the stack.
  auto program = std::make_unique<Program>(window, StartFor(options));
  program->Run();
  window.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that RunGuarded's own messages can be translated as well.
  StartTranslation();
  return RunGuarded("ugnikalnis", [argc, argv] { return Main(std::vector<std::string>(argv + 1, argv + argc)); });
}
