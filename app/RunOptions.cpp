/*
 * Holds what the command lines share: scanning arguments against a table of rules, wording a bad
 * value, deriving a run's start settings and printing help or version text. ScanOptions knows no
 * option itself; the caller's rules say what is allowed, its `take` stores the values and its
 * `mistake` words the errors. A returned string is a message and stops the work, while nullopt
 * means success.
 */
#include "app/RunOptions.h"

#include <cerrno>

#include "platform/Clock.h"

StartSettings StartFor(const RunOptions& run) {
  StartSettings start{run.softMoon, run.coloursMayChange, false};
  if (run.InExistingWindow()) {
    // value_or fills in only what was left open, so --moon=soft still holds in an existing window.
    // Elsewhere an empty answer stays empty and its question is asked.
    start.softMoon = start.softMoon.value_or(false);
    start.coloursMayChange = start.coloursMayChange.value_or(true);
    start.fireAndSmokeAtStart = true;
  }
  return start;
}

std::string BadValue(std::string_view option, std::string_view value, std::string_view expected) {
  return TranslateFormat("bad %s '%s': expected %s", {option, ShownArgument(value), expected});
}

// run.clock changes only when the reading parses.
std::optional<std::string> TakeClockReading(RunOptions& run, std::string_view value) {
  const auto clock = ParseClockReading(value);
  if (!clock) return BadValue("--clock", value, Translate("seconds since midnight, 0 <= S < 86400"));
  run.clock = *clock;
  return std::nullopt;
}

std::optional<std::string> ScanOptions(const std::vector<std::string>& arguments, std::span<const OptionRule> rules,
                                       WordMistake mistake, const TakeOption& take) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") {
      // No program operands exist, so the first argument after `--` is already a mistake; a
      // trailing `--` is fine.
      if (i + 1 < arguments.size()) return mistake({ScanMistake::Kind::Unexpected, arguments[i + 1], {}});
      break;
    }
    const bool doubleDash = argument.starts_with("--");
    // An empty argument and a lone "-" also count as unexpected, not as options.
    if (!doubleDash && !(argument.size() > 1 && argument[0] == '-')) {
      return mistake({ScanMistake::Kind::Unexpected, argument, {}});
    }
    std::string_view name = argument.substr(doubleDash ? 2 : 1);
    std::optional<std::string_view> value;
    // The first `=` splits, so a value may contain more of them. `--clock=` has an empty value,
    // which differs from having none: the next argument is not consumed.
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : rules)
      if (candidate.name == name) rule = &candidate;
    // Names must match in full. `-root` passes, but `-window` is unknown because its rule lacks
    // singleDash.
    if (!rule || (!doubleDash && !rule->singleDash)) return mistake({ScanMistake::Kind::Unknown, argument, {}});
    if (rule->value == OptionRule::Value::None && value) return mistake({ScanMistake::Kind::NoValue, argument, name});
    if (rule->value == OptionRule::Value::Next && !value) {
      if (i + 1 >= arguments.size()) return mistake({ScanMistake::Kind::NeedsValue, argument, name});
      // The next argument is taken whatever it looks like: `--moon --fps` offers "--fps" as the
      // moon's value. Advancing i keeps it from being scanned again as an option.
      value = arguments[++i];
    }
    if (auto message = take(*rule, value.value_or(""))) return message;
  }
  return std::nullopt;
}

std::string HelpAndVersionLines() {
  return Translate("  --help              show this help and exit\n") +
         Translate("  --version           show the version and exit\n");
}

int PrintOrFail(std::string_view program, std::string_view text, Printed what) {
  // Cleared so that an error left by some earlier call is not given as the reason.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may only have filled the buffer; a full disk, say, can show first at the flush.
  if (written && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  // Saved before the message is built, since those calls may change errno.
  const int error = errno;
  const std::string reason = error != 0 ? ErrorText(error) : Translate("the output could not be written");
  const std::string message = what == Printed::Help ? TranslateFormat("cannot print the help: %s", {reason})
                                                    : TranslateFormat("cannot print the version: %s", {reason});
  // A string_view need not end in a null byte, so its length is passed along.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), message.c_str());
  return 1;
}
