#pragma once
// The window program's command line, in the GNU form: long options, a value after `=` or
// as the next argument, `--` ending the options. The spellings `-root` and `-window-id`
// are accepted too, because screen-saver daemons start their hacks with them.
//
// Where the picture goes, in order of precedence: the last of --window, --root and
// --window-id on the command line; otherwise the window XSCREENSAVER_WINDOW names (a
// daemon sets it for its hacks); otherwise full screen. --root means the daemon's window
// when XSCREENSAVER_WINDOW is set, the display's root window when not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/RunOptions.h"

// The run, and whether only the help or the version is asked for.
struct LaunchOptions : RunOptions {
  bool showHelp = false;
  bool showVersion = false;
  bool captions = true;          // --captions=no turns the words beside the picture off
  bool cyclesPerSecond = false;  // --fps
};

// `saverWindow` is the value of XSCREENSAVER_WINDOW, or null when it is not set.
// The options, or a one-line message naming what is wrong.
std::variant<LaunchOptions, std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                                          const char* saverWindow);

// A window id as X prints them: decimal, or hexadecimal after 0x; never 0.
std::optional<std::uint32_t> ParseWindowId(std::string_view text);

// The text --help prints.
std::string UsageText(std::string_view programName);
