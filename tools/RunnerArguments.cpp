/*
 * Turns the command line into RunnerOptions, or into one message that says what is wrong with it.
 * The main loop takes an option and its value at a time and hands the value to a small parser,
 * which returns nothing for malformed text; the loop then words the error with Bad. The first
 * error ends the parsing. Rules that involve several options are checked after the loop, so the
 * order of options does not matter to them. Argument text passes through ShownArgument before it
 * is quoted in a message.
 */
#include "tools/RunnerArguments.h"

#include <cctype>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/KeyCodes.h"

namespace {

// Accepts decimal digits only: no sign, space or empty text. The limit of 18 digits keeps the
// largest value, 999999999999999999, well inside 64 bits, so the multiplication cannot overflow;
// leading zeros count towards the limit.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// An empty or blank list gives an empty vector, not a failure; one bad token refuses the whole
// list.
std::optional<std::vector<KeyString>> ParseKeyList(std::string_view list) {
  std::vector<KeyString> keys;
  std::size_t position = 0;
  while (position < list.size()) {
    if (list[position] == ' ') {
      ++position;
      continue;
    }
    // For the last token find returns npos, which min brings back to the end of the list.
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
  // Splits at the first colon, so that the colon can itself be the key: "5::" is count 5 and key
  // ':'.
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto count = ParseCount(value.substr(0, colon));
  const auto key = ParseKeyToken(value.substr(colon + 1));
  if (!count || *count == 0 || !key) return std::nullopt;
  return std::pair{*count, *key};
}

std::string Bad(const std::string& option, const std::string& value, const char* expected) {
  return "bad " + option + " '" + ShownArgument(value) + "': expected " + expected;
}

// Two lower-case digits, high half first: byte 0x1B becomes \x1b.
std::string HexEscape(unsigned char byte) {
  constexpr char DIGITS[] = "0123456789abcdef";
  return {'\\', 'x', DIGITS[byte >> 4], DIGITS[byte & 0xF]};
}

}  // namespace

// Makes an argument printable on one line of a message. TakeCodePoint removes what it reads from
// the front of `argument`, and the difference in length from `rest` tells which bytes those were.
std::string ShownArgument(std::string_view argument) {
  std::string shown;
  while (!argument.empty()) {
    const std::string_view rest = argument;
    const char32_t code = TakeCodePoint(argument);
    const std::string_view taken = rest.substr(0, rest.size() - argument.size());
    if (code == '\n') {
      shown += "\\n";
    } else if (code == '\t') {
      shown += "\\t";
    } else if (code == '\r') {
      shown += "\\r";
    } else if (code == '\\') {
      // Doubled, so that a backslash typed by the user cannot be mistaken for the start of an
      // escape made here.
      shown += "\\\\";
    } else if (code == NOT_A_CODE_POINT || code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      // Control characters and bytes that form no code point are escaped byte by byte: U+0085,
      // held in UTF-8 as C2 85, shows as \xc2\x85.
      for (const char byte : taken) shown += HexEscape(static_cast<unsigned char>(byte));
    } else {
      shown += taken;
    }
  }
  return shown;
}

std::optional<KeyString> ParseKeyToken(std::string_view token) {
  if (token == "space") return KeyString::Character(' ');
  if (token == "esc") return KeyString::Character(KEY_ESCAPE);
  if (token == "enter") return KeyString::Character(KEY_ENTER);
  if (token == "right") return KeyString::Extended(KEY_RIGHT);
  // Printable ASCII without the space, which separates tokens in a list and therefore needs its
  // name.
  if (token.size() == 1 && token[0] > ' ' && token[0] <= '~') {
    return KeyString::Character(static_cast<std::uint8_t>(token[0]));
  }
  return std::nullopt;
}

std::variant<RunnerOptions, std::string> ParseRunnerArguments(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  bool haveClock = false;
  bool gifStartNumbered = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // The only option in the joined form: its one value names where the recording starts.
    if (option == "--gif-start" || option.starts_with("--gif-start=")) {
      // Without an equals sign the value is empty, which ParseCount refuses, so a bare --gif-start
      // gets the same message as a bad value.
      const std::size_t equals = option.find('=');
      const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
      const auto cycle = value == "eruption" ? std::optional<std::uint64_t>(1) : ParseCount(value);
      if (!cycle || *cycle == 0) return Bad("--gif-start", value, "--gif-start=eruption or --gif-start=CYCLE from 1");
      options.gifStartCycle = *cycle;
      gifStartNumbered = value != "eruption";
      continue;
    }
    const bool known = option == "--clock" || option == "--keys" || option == "--at" || option == "--poll" ||
                       option == "--cycles" || option == "--dump" || option == "--png" || option == "--gif";
    if (!known) return "unknown argument '" + ShownArgument(option) + "'";
    if (i + 1 >= arguments.size()) return "missing value after " + option;
    // The next argument is taken as the value whatever it looks like: after --dump, "--png" is a
    // file name.
    const std::string& value = arguments[++i];
    if (option == "--clock") {
      const auto clock = ParseClockReading(value);
      if (!clock) return Bad(option, value, "seconds since midnight, 0 <= S < 86400");
      options.clock = *clock;
      haveClock = true;
    } else if (option == "--keys") {
      auto keys = ParseKeyList(value);
      if (!keys) return Bad(option, value, "key tokens: one character, space, esc, enter or right");
      // Repeated --keys add up in order, as --at and --poll do; for the options with a single
      // value the last one wins.
      options.keys.insert(options.keys.end(), keys->begin(), keys->end());
    } else if (option == "--at") {
      const auto cycleKey = ParseCountAndKey(value);
      if (!cycleKey) return Bad(option, value, "C:K with a cycle from 1 and a key token");
      options.keysAtCycle.push_back(*cycleKey);
    } else if (option == "--poll") {
      const auto pollKey = ParseCountAndKey(value);
      if (!pollKey) return Bad(option, value, "N:K with a key poll from 1 and a key token");
      options.keysAtPoll.push_back(*pollKey);
    } else if (option == "--cycles") {
      const auto cycles = ParseCount(value);
      if (!cycles) return Bad(option, value, "a whole number of cycles, 0 or more");
      options.cycles = *cycles;
    } else if (option == "--dump") {
      options.dumpPath = value;
    } else if (option == "--gif") {
      options.gifPath = value;
    } else {
      options.pngPath = value;
    }
  }
  if (!haveClock) return std::string("missing --clock S");
  // A start cycle of 0 is refused in the loop, so a value above 0 means that the option was given.
  if (options.gifStartCycle > 0 && options.gifPath.empty()) return std::string("--gif-start needs --gif FILE");
  // `eruption` names the eruption's start, which a run stopped before it still records
  // as its last picture; a number names a cycle the run must reach.
  if (gifStartNumbered && options.cycles && options.gifStartCycle > *options.cycles) {
    // A start of 10 with --cycles 5 ends here, while 5 with 5 passes. Without --cycles there is no
    // limit to compare with.
    return "--gif-start=" + std::to_string(options.gifStartCycle) + " is past --cycles " +
           std::to_string(*options.cycles) + ": the recording would be empty";
  }
  return options;
}
