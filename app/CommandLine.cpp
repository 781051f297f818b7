/*
 * Turns the window program's arguments and the value of XSCREENSAVER_WINDOW into one
 * LaunchOptions, or into the message for the first mistake met. ScanOptions checks the arguments
 * against OPTIONS and passes each option it accepts to Take, which records it in a Parsed.
 * Placement waits until the scan is over: Take notes which kind was asked for last, and
 * ResolvePlacement then weighs that against the saver's window. --help and --version merely set
 * flags here, so a mistake further along the line still ends the parse with its message.
 */
#include "app/CommandLine.h"

#include <array>
#include <cctype>

#include "platform/Translation.h"

namespace {

// A placement asked for on the command line, before XSCREENSAVER_WINDOW is consulted.
enum class Asked { Nothing, Window, Root, WindowId };

// Kept apart from LaunchOptions because the placement there starts as FullScreen and so cannot
// show whether a placement was asked for at all.
struct Parsed {
  LaunchOptions options;
  Asked asked = Asked::Nothing;
};

using Value = OptionRule::Value;
// The last field allows the one-dash spelling. Each name needs its branch in Take: a name listed
// here without one would be accepted and silently do nothing.
constexpr std::array<OptionRule, 11> OPTIONS{{
    {"help", Value::None, false},
    {"version", Value::None, false},
    {"window", Value::None, false},
    {"root", Value::None, true},
    {"window-id", Value::Next, true},
    {"moon", Value::Next, false},
    {"colours", Value::Next, false},
    {"scale", Value::Next, false},
    {"clock", Value::Next, false},
    {"captions", Value::Next, false},
    // A screen-saver daemon adds -fps to a hack's command line when asked to show the rate.
    {"fps", Value::None, true},
}};

// Unknown leaves the switch for the return at the end and shows the argument as typed, dashes and
// value included: -moon=real is reported whole, since moon has no one-dash form.
std::string Mistake(const ScanMistake& mistake) {
  const std::string argument = ShownArgument(mistake.argument);
  const std::string name = ShownArgument(mistake.name);
  switch (mistake.kind) {
    case ScanMistake::Kind::Unknown: break;
    case ScanMistake::Kind::Unexpected: return TranslateFormat("unexpected argument '%s'", {argument});
    case ScanMistake::Kind::NoValue: return TranslateFormat("option '--%s' takes no value", {name});
    case ScanMistake::Kind::NeedsValue: return TranslateFormat("option '--%s' needs a value", {name});
  }
  return TranslateFormat("unknown option '%s'", {argument});
}

// The mistake of a value that is neither of an option's two words.
std::string NeitherWord(std::string_view option, std::string_view first, std::string_view second,
                        std::string_view value) {
  // The words of the choice are option values, typed as they are in every language.
  return TranslateFormat("option '--%s' takes %s or %s, not '%s'", {option, first, second, ShownArgument(value)});
}

// Sets `answer` only when the value is exactly one of the two words, case included; otherwise
// `answer` stays as it was and the message is returned. A caller can therefore test `answer` to
// learn whether there is something to store.
std::optional<std::string> Choice(std::string_view option, std::string_view value, std::string_view yes,
                                  std::string_view no, std::optional<bool>& answer) {
  if (value == yes) {
    answer = true;
  } else if (value == no) {
    answer = false;
  } else {
    return NeitherWord(option, yes, no, value);
  }
  return std::nullopt;
}

// Records one accepted option. `name` is the rule's own, without dashes, and `value` is empty for
// a switch. An option given twice simply overwrites its earlier value, so the last one counts.
std::optional<std::string> Take(Parsed& parsed, std::string_view name, std::string_view value) {
  LaunchOptions& options = parsed.options;
  if (name == "help") {
    options.showHelp = true;
  } else if (name == "version") {
    options.showVersion = true;
  } else if (name == "window") {
    parsed.asked = Asked::Window;
  } else if (name == "root") {
    parsed.asked = Asked::Root;
  } else if (name == "window-id") {
    const auto id = ParseWindowId(value);
    if (!id) {
      return TranslateFormat("option '--window-id' takes a window id (decimal or 0x hex), not '%s'",
                             {ShownArgument(value)});
    }
    // A later --window or --root replaces `asked` but leaves windowId set: after `--window-id 5
    // --window` the id is still 5, and the placement is Window all the same.
    parsed.asked = Asked::WindowId;
    options.windowId = *id;
  } else if (name == "moon") {
    // A soft moon is the answer n to "a real moon?".
    std::optional<bool> real;
    auto fault = Choice("moon", value, "real", "soft", real);
    // The option asks about a real moon while the field holds a soft one, so the answer is turned
    // round: "real" gives softMoon false, "soft" gives true. After a fault `real` is empty and
    // softMoon keeps its state.
    if (real) options.softMoon = !*real;
    return fault;
  } else if (name == "colours") {
    // Yes means the same here as in the field, so Choice can write to it directly. Without this
    // option the field stays empty, which leaves the question to be asked.
    return Choice("colours", value, "yes", "no", options.coloursMayChange);
  } else if (name == "scale") {
    const auto mode = ScaleModeNamed(value);
    if (!mode) return NeitherWord("scale", "whole", "fill", value);
    options.scaleMode = *mode;
  } else if (name == "clock") {
    return TakeClockReading(options, value);
  } else if (name == "captions") {
    // captions is a plain bool with a default, while Choice fills an optional, hence the local in
    // between.
    std::optional<bool> shown;
    auto fault = Choice("captions", value, "yes", "no", shown);
    if (shown) options.captions = *shown;
    return fault;
  } else if (name == "fps") {
    options.cyclesPerSecond = true;
  }
  return std::nullopt;
}

// Needs the finished scan, because a later option can still change `asked`. A variable that is set
// but empty is not taken as unset: ParseWindowId refuses it and the message is returned.
std::optional<std::string> ResolvePlacement(Parsed& parsed, const char* saverWindow) {
  LaunchOptions& options = parsed.options;
  // With --window or --window-id the variable is not even parsed, so a malformed value does no
  // harm to those runs.
  const bool saverAsked = parsed.asked == Asked::Nothing || parsed.asked == Asked::Root;
  if (saverWindow && saverAsked) {
    const auto id = ParseWindowId(saverWindow);
    if (!id) return TranslateFormat("XSCREENSAVER_WINDOW is not a window id: '%s'", {ShownArgument(saverWindow)});
    options.placement = Placement::ExistingWindow;
    options.windowId = *id;
    return std::nullopt;
  }
  switch (parsed.asked) {
    case Asked::Nothing: options.placement = Placement::FullScreen; break;
    case Asked::Window: options.placement = Placement::Window; break;
    case Asked::Root: options.placement = Placement::RootWindow; break;
    // Take has already stored the id.
    case Asked::WindowId: options.placement = Placement::ExistingWindow; break;
  }
  return std::nullopt;
}

}  // namespace

// Accepts digits alone: a sign, a space or any trailing character makes the whole text no id.
std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  // More than two characters are required, so a bare "0x" is read as decimal and refused at its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    // std::isdigit and its kin are undefined for negative values, which a plain char above 127 can
    // be.
    const auto byte = static_cast<unsigned char>(c);
    int digit = 0;
    if (std::isdigit(byte)) {
      digit = byte - '0';
    } else if (base == 16 && std::isxdigit(byte)) {
      // Lower-casing first lets one formula serve both cases: B becomes b, and 'b' - 'a' + 10 is
      // 11.
      digit = std::tolower(byte) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    // "0x1F" gives 1, then 1 * 16 + 15 = 31. The value is at most 32 bits wide before each step,
    // so the 64-bit product cannot overflow before the check below; decimal 4294967296 is refused
    // at its last digit.
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // X resource ids are 29 bits; anything past 32 is no window.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // Catches every spelling of zero, such as "0", "000" and "0x0".
  if (value == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::variant<LaunchOptions, std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                                          const char* saverWindow) {
  Parsed parsed;
  const auto take = [&parsed](const OptionRule& rule, std::string_view value) { return Take(parsed, rule.name, value); };
  // A fault is a string and so becomes the variant's second alternative, which is how the caller
  // tells it from options. The scan's mistakes are reported ahead of a bad XSCREENSAVER_WINDOW.
  if (auto fault = ScanOptions(arguments, OPTIONS, Mistake, take)) return *fault;
  if (auto fault = ResolvePlacement(parsed, saverWindow)) return *fault;
  return parsed.options;
}

// The text is not derived from OPTIONS, so a new option needs its lines here as well as its rule
// and its branch in Take.
std::string UsageText(std::string_view programName) {
  // One message for each option and each paragraph, so that a new option leaves the
  // others' translations as they are. The options' own words stay as they are typed.
  std::string text = TranslateFormat("Usage: %s [OPTION]...\n", {programName});
  text += Translate("An animated night picture of an erupting volcano, in 16 colours, in Lithuanian.\n");
  text += "\n";
  text += Translate("  --window            show the picture in a window instead of full screen\n");
  text += Translate(
      "  --root, -root       draw into the root window (the screen saver's window\n"
      "                        when XSCREENSAVER_WINDOW is set)\n");
  text += Translate(
      "  --window-id ID, -window-id ID\n"
      "                      draw into the existing window ID (decimal or 0x hex)\n");
  // Shown with `=`, though the rule's Value::Next takes the word as the next argument too.
  text += Translate("  --moon=real|soft    answer the first question: a crisp or a softened moon\n");
  text += Translate("  --colours=yes|no    answer the second question: may z switch the fire\n");
  text += Translate(
      "  --scale=whole|fill  always a whole factor (crisp, maybe smaller), or always\n"
      "                        filling the screen's height or width; by default a\n"
      "                        whole factor where it fills 85 % of the screen's\n"
      "                        height or width\n");
  text += Translate(
      "  --clock S           paint the landscape of clock reading S (seconds since\n"
      "                        midnight, 0 <= S < 86400) instead of the time now\n");
  text += Translate(
      "  --captions=yes|no   words beside the picture: the questions in English, the\n"
      "                        keys, F12's note and F1's list of keys (yes by default;\n"
      "                        never in a screen saver's window)\n");
  text += Translate(
      "  --fps, -fps         show the eruption's cycles a second beside the picture,\n"
      "                        also in a screen saver's window\n");
  text += HelpAndVersionLines();
  text += "\n";
  text += Translate(
      "A question whose answer is given is not asked. In an existing window the\n"
      "program is a screen-saver hack: it asks nothing (a real moon and changing\n"
      "colours unless the options say otherwise), starts the eruption with the fire\n"
      "and the smoke on, leaves keys and mouse to the screen saver and ends on SIGTERM.\n");
  text += "\n";
  text += Translate(
      "Each landscape comes from the clock reading when the painting starts, which\n"
      "the window's title shows: to see one again, give that reading with --clock,\n"
      "e.g. --clock 45000.5. F12 saves the picture as a PNG into the pictures folder:\n"
      "XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, else of the environment, else\n"
      "~/Pictures.\n"
      "F1 shows every key and what it does.\n");
  text += "\n";
  text += Translate(
      "Exit status: 0 when the picture ends, 1 when it cannot be shown,\n"
      "2 for a mistake on the command line.\n");
  return text;
}
