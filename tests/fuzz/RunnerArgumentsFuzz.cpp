// The runner's command line: arguments split at NUL bytes. An accepted line, written out
// again in the runner's own syntax, parses to the same options (nothing is read that the
// line did not say); a refused one gives one line that names it, with no control byte and
// nothing but UTF-8, whose escapes undo to the argument's own bytes.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/KeyCodes.h"
#include "tests/fuzz/Utf8Model.h"
#include "tools/runner/RunnerArguments.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "runner arguments fuzz: %s: %s\n", what, ShownArgument(detail).c_str());
  std::abort();
}

// Turns a key back into the word or character that the runner's key list uses for it. Space needs
// a word because WrittenOut puts a space after each token.
std::string Token(const KeyString& key) {
  if (key == KeyString::Character(' ')) return "space";
  if (key == KeyString::Character(KEY_ESCAPE)) return "esc";
  if (key == KeyString::Character(KEY_ENTER)) return "enter";
  if (key == KeyString::Extended(KEY_RIGHT)) return "right";
  // From '!' to '~' a one-byte key is its own token. Other keys abort the run, since an accepted
  // line should not have produced them.
  if (key.length != 1 || key.bytes[0] <= ' ' || key.bytes[0] > '~')
    Fail("a key no token names", std::string(key.View()));
  return std::string(1, static_cast<char>(key.bytes[0]));
}

// The clock is dereferenced unchecked, so the caller must first have made sure that it is set.
std::vector<std::string> WrittenOut(const RunnerOptions& options) {
  char clock[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same single, so
  // Same can compare clocks exactly. The fixed format keeps exponents out: 0.00001 is not written
  // as 1e-05.
  const auto written = std::to_chars(clock, clock + sizeof clock, *options.clock, std::chars_format::fixed);
  std::vector<std::string> line = {"--clock", std::string(clock, written.ptr)};
  std::string keys;
  // All keys go into one argument, each followed by a space. With no keys, --keys still gets an
  // empty string.
  for (const KeyString& key : options.keys) keys += Token(key) + " ";
  line.insert(line.end(), {"--keys", keys});
  for (const auto& [cycle, key] : options.keysAtCycle)
    line.insert(line.end(), {"--at", std::to_string(cycle) + ":" + Token(key)});
  for (const auto& [poll, key] : options.keysAtPoll)
    line.insert(line.end(), {"--poll", std::to_string(poll) + ":" + Token(key)});
  if (options.cycles) line.insert(line.end(), {"--cycles", std::to_string(*options.cycles)});
  // An empty path is refused, and stands for no file here.
  if (!options.dumpPath.empty()) line.insert(line.end(), {"--dump", options.dumpPath});
  if (!options.pngPath.empty()) line.insert(line.end(), {"--png", options.pngPath});
  if (!options.gifPath.empty()) line.insert(line.end(), {"--gif", options.gifPath});
  // A start cycle of 0 is left out, so the reparse must arrive at 0 by itself.
  if (options.gifStartCycle > 0) line.emplace_back("--gif-start=" + std::to_string(options.gifStartCycle));
  return line;
}

// The help and version flags are not compared, because the caller returns before this point when
// either is set.
bool Same(const RunnerOptions& a, const RunnerOptions& b) {
  return a.clock == b.clock && a.keys == b.keys && a.keysAtCycle == b.keysAtCycle &&
         a.keysAtPoll == b.keysAtPoll && a.cycles == b.cycles &&
         a.dumpPath == b.dumpPath && a.pngPath == b.pngPath && a.gifPath == b.gifPath &&
         a.gifStartCycle == b.gifStartCycle;
}

// Undoes ShownArgument's escapes.
std::string Unescaped(const std::string& shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      bytes += shown[i];
      continue;
    }
    if (i + 1 >= shown.size()) Fail("an escape cut short", shown);
    // The increment steps onto the letter after the backslash, and the loop's own increment then
    // moves past it.
    const char kind = shown[++i];
    if (kind == 'n')
      bytes += '\n';
    else if (kind == 't')
      bytes += '\t';
    else if (kind == 'r')
      bytes += '\r';
    else if (kind == '\\')
      bytes += '\\';
    else if (kind == 'x' && i + 2 < shown.size()) {
      // Exactly two hexadecimal digits belong to the escape, and the condition above has made sure
      // both are there: \x1B gives the single byte 27.
      bytes += static_cast<char>(std::stoi(shown.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      Fail("an unknown escape", shown);
    }
  }
  return bytes;
}

void CheckShowable(const std::string& text) {
  for (std::string_view rest = text; !rest.empty();) {
    const ModelCodePoint code = ModelTakeCodePoint(rest);
    if (!code.wellFormed) Fail("shown text that is not UTF-8", text);
    // Tab and newline fail here too, which is what holds a message to one line.
    if (code.code < 0x20 || (code.code >= 0x7F && code.code <= 0x9F)) Fail("a control character shown raw", text);
    rest.remove_prefix(code.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  // Empty arguments are kept: a lone NUL gives two of them, and a trailing NUL adds one at the
  // end. Only an empty input gives no arguments.
  for (std::size_t start = 0; !input.empty() && start <= input.size();) {
    // When no NUL is left, find returns the largest size value, which min cuts back to the end of
    // the input.
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }

  // Showing is checked on every argument before parsing, so it is covered whether or not the line
  // is accepted.
  for (const std::string& argument : arguments) {
    const std::string shown = ShownArgument(argument);
    CheckShowable(shown);
    if (Unescaped(shown) != argument) Fail("escapes that do not undo to the argument", argument);
  }

  const auto parsed = ParseRunnerArguments(arguments);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    if (message->empty()) Fail("an empty message", input);
    CheckShowable(*message);
    return 0;
  }
  const RunnerOptions& options = std::get<RunnerOptions>(parsed);
  // Asked for help or the version, the runner runs nothing.
  if (options.showHelp || options.showVersion) return 0;
  // This check has to come before WrittenOut, which reads the clock without asking.
  if (!options.clock) Fail("a run without a clock", input);
  if (!(*options.clock >= 0.0f && *options.clock < 86400.0f)) Fail("a clock outside the day", input);
  for (const auto& [cycle, key] : options.keysAtCycle) {
    if (cycle == 0 || key.Empty()) Fail("a key at cycle 0 or an empty key", input);
  }
  for (const auto& [poll, key] : options.keysAtPoll) {
    if (poll == 0 || key.Empty()) Fail("a key at poll 0 or an empty key", input);
  }
  // Options are compared rather than text, so a line may be spelled differently from its rewritten
  // form and still pass.
  const auto again = ParseRunnerArguments(WrittenOut(options));
  const auto* reparsed = std::get_if<RunnerOptions>(&again);
  if (!reparsed) Fail("the options written out are refused", std::get<std::string>(again));
  if (!Same(options, *reparsed)) Fail("the options written out parse to others", input);
  return 0;
}
