#pragma once
// The headless runner's command line:
//   ugnikalnis-headless --clock S [--keys "K1 K2 ..."] [--at C:K ...] [--poll N:K ...]
//                       [--cycles N] [--dump FILE] [--png FILE] [--gif FILE [--gif-start=eruption|CYCLE]]
//   ugnikalnis-headless --help | --version
// --keys are waiting before the start; --at C:K is typed before eruption cycle C reads
// its key; --poll N:K just before the N-th key poll after the second answer, counting
// every poll of the painting and the eruption (waiting for a key is not a poll).
// --gif-start=CYCLE starts the recording just before eruption cycle CYCLE (from 1, at
// most --cycles) reads its key; `eruption` is cycle 1.
// Key tokens: one printable non-space character stands for itself; `space`, `esc`,
// `enter` and `right` are named. A value follows its option as the next argument or
// after `=`; `--` ends the options.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/RunOptions.h"
#include "platform/Keyboard.h"

// The run (its clock always given), and what the runner types and writes.
struct RunnerOptions : RunOptions {
  bool showHelp = false;
  bool showVersion = false;
  std::vector<KeyString> keys;
  std::vector<std::pair<std::uint64_t, KeyString>> keysAtCycle;
  std::vector<std::pair<std::uint64_t, KeyString>> keysAtPoll;
  std::optional<std::uint64_t> cycles;
  std::string dumpPath;  // empty: not written
  std::string pngPath;
  std::string gifPath;
  // 0: the recording starts with the painting; otherwise the eruption cycle it starts at.
  std::uint64_t gifStartCycle = 0;
};

std::optional<KeyString> ParseKeyToken(std::string_view token);

// A count written in decimal digits alone (at most 18, so it cannot overflow), or nothing.
std::optional<std::uint64_t> ParseCount(std::string_view text);

// The options, or a one-line message naming the bad argument.
std::variant<RunnerOptions, std::string> ParseRunnerArguments(const std::vector<std::string>& arguments);

// The text --help prints.
std::string RunnerUsageText();
