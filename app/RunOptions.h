#pragma once
// One run as a command line describes it, and the core that both programs' command lines
// are parsed with: the window program (app/CommandLine.h) and the headless runner
// (tools/runner/RunnerArguments.h) each add their own options and words to the same
// record, the same option scanner and the same escaping of what they echo.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "platform/KeyCodes.h"
#include "platform/Placement.h"
#include "platform/ScreenFit.h"
#include "platform/Translation.h"

// What a run is to be, whichever program starts it. What a command line leaves out is
// left to the program: asked, the screen's own rule, the real clock.
struct RunOptions {
  // The answers to the two questions, when given; a given answer is not asked.
  std::optional<bool> softMoon;
  std::optional<bool> coloursMayChange;
  Placement placement = Placement::FullScreen;
  std::uint32_t windowId = 0;                  // for ExistingWindow
  ScaleMode scaleMode = ScaleMode::Automatic;  // how the picture fills its window
  // The clock reading that seeds the landscape (seconds since midnight), when fixed.
  std::optional<float> clock;

  bool InExistingWindow() const { return InForeignWindow(placement); }
};

// How the picture begins a run: the given answers; in someone else's window (a screen
// saver, with nobody to ask) the default answers, and the eruption at its liveliest.
StartSettings StartFor(const RunOptions& run);

// The message for an option's unusable value: "bad OPTION 'VALUE': expected EXPECTED",
// the value shown as ShownArgument (platform/KeyCodes.h) shows it; `expected` is already
// in the reader's words.
std::string BadValue(std::string_view option, std::string_view value, std::string_view expected);

// --clock S: the value, or the message naming what is wrong with it.
std::optional<std::string> TakeClockReading(RunOptions& run, std::string_view value);

// The GNU form of a command line: long options with two dashes, a value after `=` or as
// the next argument, `--` ending the options.
struct OptionRule {
  enum class Value {
    None,      // a switch: --window
    Next,      // --clock 45000.5 or --clock=45000.5
    Attached,  // only --gif-start=VALUE; a bare --gif-start has the empty value
  };
  std::string_view name;  // without dashes
  Value value = Value::None;
  bool singleDash = false;  // also spelt with one dash, as screen-saver daemons do
};

// Why an argument could not be read as an option: each program words it its own way.
struct ScanMistake {
  enum class Kind {
    Unknown,     // no such option (or not with one dash): `argument` as typed
    Unexpected,  // not an option at all: `argument`
    NoValue,     // a switch given a value: `name`
    NeedsValue,  // the last argument, and its value missing: `name`
  } kind;
  std::string_view argument;
  std::string_view name;
};

// Calls `take` for every option in order, with its rule and its value ("" for a switch).
// The first message, of `take` or of `mistake`, ends the scan and is returned.
using TakeOption = std::function<std::optional<std::string>(const OptionRule&, std::string_view value)>;
using WordMistake = std::string (*)(const ScanMistake&);
std::optional<std::string> ScanOptions(const std::vector<std::string>& arguments, std::span<const OptionRule> rules,
                                       WordMistake mistake, const TakeOption& take);

// The two lines of --help that both programs' help ends its options with.
std::string HelpAndVersionLines();

// Prints --help's or --version's text on stdout. 0, or 1 with one line on stderr
// ("PROGRAM: cannot print the help: REASON") when it could not all be written.
enum class Printed { Help, Version };
int PrintOrFail(std::string_view program, std::string_view text, Printed what);

// Runs `body` (main's work) and returns its status; an exception that reaches it ends the
// program with status 1 and one line on stderr instead of an abort. Objects made inside
// `body` are unwound first, so a file being written leaves nothing behind.
template <typename Body>
int RunGuarded(const char* program, Body body) noexcept {
  try {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "%s: %s\n", program, Translate("out of memory").c_str());
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s: %s\n", program, ShownArgument(failure.what()).c_str());
    } catch (...) {
      std::fprintf(stderr, "%s: %s\n", program, Translate("stopped by an unexpected failure").c_str());
    }
  } catch (...) {
    // Even the message could not be made (no memory for it): the status still says it.
  }
  return 1;
}
