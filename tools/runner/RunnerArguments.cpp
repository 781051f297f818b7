/*
 * Turns the runner's command line into a RunnerOptions, or into a single message saying what is
 * wrong with it, and builds the help text. ParseRunnerArguments gives ScanOptions the option table
 * and a callback that ends in Take, which checks one value and stores it. Rules that involve
 * several options wait until the scan is over, since options may come in either order. Inside the
 * parsers an empty optional means bad text; in Take and TakePath it is the other way round, and a
 * filled optional carries the error message.
 */
#include "tools/runner/RunnerArguments.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/Translation.h"

// Takes decimal digits only: no sign, space or empty text. The limit of 18 digits keeps the sum
// below 10^18, well inside 64 bits, so the multiplication can't overflow; leading zeros count
// towards the 18.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    // The cast matters: isdigit is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

namespace {

// One bad token refuses the whole list, while an empty or blank list is valid and gives no keys.
// Runs of spaces count as one separator, so the space key itself has to be written as "space".
std::optional<std::vector<KeyString>> ParseKeyList(std::string_view list) {
  std::vector<KeyString> keys;
  std::size_t position = 0;
  while (position < list.size()) {
    if (list[position] == ' ') {
      ++position;
      continue;
    }
    // The last token has no space after it: find then gives npos, which min cuts to the list's
    // length. For "t esc" the tokens end at 1 and 5.
    const std::size_t end = std::min(list.find(' ', position), list.size());
    const auto key = ParseKeyToken(list.substr(position, end - position));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    position = end;
  }
  return keys;
}

// "C:K" with C from 1 and K a key token.
std::optional<std::pair<std::uint64_t, KeyString>> ParseCountAndKey(std::string_view value) {
  // Splitting at the first colon lets the colon itself be a key: "3::" is count 3 and key ':'. In
  // "3:" the key part is empty, which ParseKeyToken refuses.
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto count = ParseCount(value.substr(0, colon));
  const auto key = ParseKeyToken(value.substr(colon + 1));
  if (!count || *count == 0 || !key) return std::nullopt;
  return std::pair{*count, *key};
}

using Value = OptionRule::Value;
// Each name here needs its branch in Take, which accepts a name it doesn't know without storing
// anything. The array's size must grow with the list.
constexpr std::array<OptionRule, 11> OPTIONS{{
    {"help", Value::None},
    {"version", Value::None},
    {"clock", Value::Next},
    {"keys", Value::Next},
    {"at", Value::Next},
    {"poll", Value::Next},
    {"cycles", Value::Next},
    {"dump", Value::Next},
    {"png", Value::Next},
    {"gif", Value::Next},
    // Its one value names where the recording starts, so it is only ever joined.
    {"gif-start", Value::Attached},
}};

std::string Mistake(const ScanMistake& mistake) {
  if (mistake.kind == ScanMistake::Kind::NeedsValue) {
    return TranslateFormat("missing value after --%s", {ShownArgument(mistake.name)});
  }
  return TranslateFormat("unknown argument '%s'", {ShownArgument(mistake.argument)});
}

// An output option given an empty name: most likely an unset shell variable, whose
// output would silently go nowhere.
std::optional<std::string> TakePath(std::string_view option, std::string_view value, std::string& path) {
  if (value.empty()) return BadValue("--" + std::string(option), value, Translate("a file name"));
  // Reached only with a non-empty name, so an empty path in the options still means that the
  // output was not asked for.
  path = value;
  return std::nullopt;
}

// Stores one option's value, or returns the message that refuses it. A repeated --cycles or output
// option replaces the earlier value, while --keys, --at and --poll add to what is there.
std::optional<std::string> Take(RunnerOptions& options, std::string_view name, std::string_view value) {
  if (name == "help") {
    options.showHelp = true;
  } else if (name == "version") {
    options.showVersion = true;
  } else if (name == "gif-start") {
    // "eruption" is stored as cycle 1, the same as a typed 1; only the text kept by
    // ParseRunnerArguments tells them apart. Zero is refused because ParseRunnerArguments takes a
    // start above 0 as the sign that one was given.
    const auto cycle = value == "eruption" ? std::optional<std::uint64_t>(1) : ParseCount(value);
    if (!cycle || *cycle == 0) return BadValue("--gif-start", value,
                      Translate("--gif-start=eruption or --gif-start=CYCLE, a cycle from 1"));
    options.gifStartCycle = *cycle;
  } else if (name == "clock") {
    return TakeClockReading(options, value);
  } else if (name == "keys") {
    auto keys = ParseKeyList(value);
    if (!keys) return BadValue("--keys", value, Translate("key tokens: one character, space, esc, enter or right"));
    // Appended in order, so --keys "t t" --keys z gives t, t, z.
    options.keys.insert(options.keys.end(), keys->begin(), keys->end());
  } else if (name == "at") {
    const auto cycleKey = ParseCountAndKey(value);
    if (!cycleKey) return BadValue("--at", value, Translate("C:K with a cycle from 1 and a key token"));
    options.keysAtCycle.push_back(*cycleKey);
  } else if (name == "poll") {
    const auto pollKey = ParseCountAndKey(value);
    if (!pollKey) return BadValue("--poll", value, Translate("N:K with a key poll from 1 and a key token"));
    options.keysAtPoll.push_back(*pollKey);
  } else if (name == "cycles") {
    // Zero is a real limit here, unlike in --at and --poll; an unset optional is what stands for
    // no limit.
    const auto cycles = ParseCount(value);
    if (!cycles) return BadValue("--cycles", value, Translate("a whole number of cycles, 0 or more"));
    options.cycles = *cycles;
  } else if (name == "dump") {
    return TakePath(name, value, options.dumpPath);
  } else if (name == "png") {
    return TakePath(name, value, options.pngPath);
  } else if (name == "gif") {
    return TakePath(name, value, options.gifPath);
  }
  return std::nullopt;
}

}  // namespace

// Names are matched exactly, in lower case. Any other token must be a single character from '!' to
// '~', which leaves out control characters and bytes beyond ASCII whether char is signed or not.
std::optional<KeyString> ParseKeyToken(std::string_view token) {
  if (token == "space") return KeyString::Character(' ');
  if (token == "esc") return KeyString::Character(KEY_ESCAPE);
  if (token == "enter") return KeyString::Character(KEY_ENTER);
  if (token == "right") return KeyString::Extended(KEY_RIGHT);
  if (token.size() == 1 && token[0] > ' ' && token[0] <= '~') {
    return KeyString::Character(static_cast<std::uint8_t>(token[0]));
  }
  return std::nullopt;
}

std::variant<RunnerOptions, std::string> ParseRunnerArguments(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  // `eruption` names the eruption's start, which a run stopped before it still records
  // as its last picture; a number names a cycle the run must reach.
  std::string gifStart;
  // Keeps the start as typed, because the checks below need to know whether it was the word or a
  // number, and one message quotes it.
  const auto take = [&options, &gifStart](const OptionRule& rule, std::string_view value) {
    if (rule.name == "gif-start") gifStart = value;
    return Take(options, rule.name, value);
  };
  if (auto fault = ScanOptions(arguments, OPTIONS, Mistake, take)) return *fault;
  // Must come before the check for --clock, so that --help works alone. A mistake returned by the
  // scan still wins over both.
  if (options.showHelp || options.showVersion) return options;
  // Main reads the clock without testing it, relying on this check.
  if (!options.clock) return Translate("missing --clock S");
  if (options.gifStartCycle > 0 && options.gifPath.empty()) {
    return TranslateFormat("--gif-start=%s needs --gif FILE", {ShownArgument(gifStart)});
  }
  // With --cycles 3 a start of 3 passes and 4 is refused. With --cycles 0 the number 1 is refused,
  // but "eruption" passes although it is stored as 1.
  if (gifStart != "eruption" && options.cycles && options.gifStartCycle > *options.cycles) {
    return TranslateFormat("--gif-start=%s is past --cycles %s: the recording would be empty",
                           {std::to_string(options.gifStartCycle), std::to_string(*options.cycles)});
  }
  return options;
}

// The option names, key names and limits in these messages are written by hand: a change to
// OPTIONS, ParseKeyToken or the checks above has to be repeated here.
std::string RunnerUsageText() {
  // One message for each option and each paragraph, as the window program's help.
  std::string text = Translate(
      "Usage: ugnikalnis-headless --clock S [OPTION]...\n"
      "  or:  ugnikalnis-headless --help | --version\n"
      "Runs the picture without a screen, from a fixed clock reading and scripted\n"
      "keys, and writes what the screen shows when the run stops.\n");
  text += "\n";
  text += Translate(
      "  --clock S           the clock reading that seeds the landscape: seconds since\n"
      "                        midnight, 0 <= S < 86400 (required)\n");
  text += Translate("  --keys \"K1 K2 ...\"  keys waiting before the start (the two answers first)\n");
  text += Translate(
      "  --at C:K            type key K just before eruption cycle C (from 1) reads\n"
      "                        its key; may be repeated\n");
  text += Translate(
      "  --poll N:K          type key K just before the N-th key poll after the\n"
      "                        second answer (painting and eruption); may be repeated\n");
  text += Translate("  --cycles N          stop after N eruption cycles (0: as the eruption starts)\n");
  text += Translate("  --dump FILE         write the screen as text: its pixels and palette\n");
  text += Translate("  --png FILE          write the screen as a 640 x 480 PNG\n");
  text += Translate("  --gif FILE          write the run as an animated GIF, as a window shows it\n");
  text += Translate(
      "  --gif-start=eruption\n"
      "                      leave the painting out of the GIF\n");
  text += Translate(
      "  --gif-start=CYCLE   start the GIF just before eruption cycle CYCLE (from 1,\n"
      "                        at most --cycles) reads its key\n");
  text += HelpAndVersionLines();
  text += "\n";
  text += Translate(
      "A value follows its option as the next argument or after '='.\n"
      "Key tokens: one printable character other than space stands for itself;\n"
      "space, esc, enter and right are named. Keys wait in the keyboard's queue as\n"
      "typed keys do: beyond 64 waiting, a scripted key is dropped.\n"
      "Files are written whole or not at all: a file that existed is replaced only\n"
      "once the new one is complete, and only if you may write it. Two outputs may\n"
      "not name one file.\n");
  text += "\n";
  // The stop line itself is read by scripts and never translated; only its explanation is.
  text += Translate(
      "Prints one line on stdout when the run stops:\n"
      "  stopped: REASON cycles=N frames=N draws=N\n"
      "with REASON end (the program ended), cycles (--cycles reached), waitkey (it\n"
      "waits for a key no script gives) or clock (it read the clock once too often).\n");
  text += "\n";
  text += Translate(
      "Exit status: 0 when the run stopped and everything was written, 1 when a file\n"
      "or the stop line could not be written (or memory ran out), 2 for a mistake on\n"
      "the command line (two outputs of one file too) or a run that would never end.\n");
  return text;
}
