#include "app/CommandLine.h"

#include <array>
#include <cctype>

#include "platform/Clock.h"

namespace {

// A placement asked for on the command line, before XSCREENSAVER_WINDOW is consulted.
enum class Asked { Nothing, Window, Root, WindowId };

struct Parsed {
  LaunchOptions options;
  Asked asked = Asked::Nothing;
};

using Apply = std::optional<std::string> (*)(Parsed&, std::string_view value);

struct OptionRule {
  std::string_view name;  // without dashes
  bool takesValue;
  bool singleDash;  // also spelt with one dash, as screen-saver daemons do
  Apply apply;
};

std::optional<std::string> Choice(std::string_view option, std::string_view value, std::string_view yes,
                                  std::string_view no, std::optional<bool>& answer) {
  if (value == yes) {
    answer = true;
  } else if (value == no) {
    answer = false;
  } else {
    return "option '--" + std::string(option) + "' takes " + std::string(yes) + " or " + std::string(no) + ", not '" +
           std::string(value) + "'";
  }
  return std::nullopt;
}

constexpr std::array<OptionRule, 9> OPTIONS{{
    {"help", false, false,
     [](Parsed& p, std::string_view) -> std::optional<std::string> {
       p.options.showHelp = true;
       return std::nullopt;
     }},
    {"version", false, false,
     [](Parsed& p, std::string_view) -> std::optional<std::string> {
       p.options.showVersion = true;
       return std::nullopt;
     }},
    {"window", false, false,
     [](Parsed& p, std::string_view) -> std::optional<std::string> {
       p.asked = Asked::Window;
       return std::nullopt;
     }},
    {"root", false, true,
     [](Parsed& p, std::string_view) -> std::optional<std::string> {
       p.asked = Asked::Root;
       return std::nullopt;
     }},
    {"window-id", true, true,
     [](Parsed& p, std::string_view value) -> std::optional<std::string> {
       const auto id = ParseWindowId(value);
       if (!id) return "option '--window-id' takes a window id (decimal or 0x hex), not '" + std::string(value) + "'";
       p.asked = Asked::WindowId;
       p.options.windowId = *id;
       return std::nullopt;
     }},
    {"moon", true, false,
     [](Parsed& p, std::string_view value) {
       // A soft moon is the answer n to "a real moon?".
       std::optional<bool> real;
       auto fault = Choice("moon", value, "real", "soft", real);
       if (real) p.options.softMoon = !*real;
       return fault;
     }},
    {"colours", true, false,
     [](Parsed& p, std::string_view value) {
       return Choice("colours", value, "yes", "no", p.options.coloursMayChange);
     }},
    {"clock", true, false,
     [](Parsed& p, std::string_view value) -> std::optional<std::string> {
       const auto reading = ParseClockReading(value);
       if (!reading) {
         return "option '--clock' takes seconds since midnight, 0 <= S < 86400, not '" + std::string(value) + "'";
       }
       p.options.clockReading = *reading;
       return std::nullopt;
     }},
    {"scale", true, false,
     [](Parsed& p, std::string_view value) -> std::optional<std::string> {
       const auto mode = ScaleModeNamed(value);
       if (!mode) return "option '--scale' takes whole or fill, not '" + std::string(value) + "'";
       p.options.scaleMode = *mode;
       return std::nullopt;
     }},
}};

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : OPTIONS)
    if (rule.name == name) return &rule;
  return nullptr;
}

// Arguments are echoed in messages; a control byte would garble the terminal.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      constexpr char HEX[] = "0123456789abcdef";
      shown += "\\x";
      shown += HEX[byte >> 4];
      shown += HEX[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<std::string> ResolvePlacement(Parsed& parsed, const char* saverWindow) {
  LaunchOptions& options = parsed.options;
  const bool saverAsked = parsed.asked == Asked::Nothing || parsed.asked == Asked::Root;
  if (saverWindow && saverAsked) {
    const auto id = ParseWindowId(saverWindow);
    if (!id) return "XSCREENSAVER_WINDOW is not a window id: '" + Shown(saverWindow) + "'";
    options.placement = Placement::ExistingWindow;
    options.windowId = *id;
    return std::nullopt;
  }
  switch (parsed.asked) {
    case Asked::Nothing: options.placement = Placement::FullScreen; break;
    case Asked::Window: options.placement = Placement::Window; break;
    case Asked::Root: options.placement = Placement::RootWindow; break;
    case Asked::WindowId: options.placement = Placement::ExistingWindow; break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    int digit = 0;
    if (std::isdigit(byte)) {
      digit = byte - '0';
    } else if (base == 16 && std::isxdigit(byte)) {
      digit = std::tolower(byte) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // X resource ids are 29 bits; anything past 32 is no window.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::variant<LaunchOptions, std::string> ParseCommandLine(const std::vector<std::string>& arguments,
                                                          const char* saverWindow) {
  Parsed parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") {
      if (i + 1 < arguments.size()) return "unexpected argument '" + Shown(arguments[i + 1]) + "'";
      break;
    }
    const bool doubleDash = argument.starts_with("--");
    if (!doubleDash && !(argument.size() > 1 && argument[0] == '-')) {
      return "unexpected argument '" + Shown(argument) + "'";
    }
    std::string_view name = argument.substr(doubleDash ? 2 : 1);
    std::optional<std::string_view> value;
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionRule* rule = FindOption(name);
    if (!rule || (!doubleDash && !rule->singleDash)) return "unknown option '" + Shown(argument) + "'";
    const std::string spelt = "'--" + std::string(name) + "'";
    if (!rule->takesValue && value) return "option " + spelt + " takes no value";
    if (rule->takesValue && !value) {
      if (i + 1 >= arguments.size()) return "option " + spelt + " needs a value";
      value = arguments[++i];
    }
    if (auto fault = rule->apply(parsed, value.value_or(""))) {
      // A value shown in the message is shown safely.
      return Shown(*fault);
    }
  }
  if (auto fault = ResolvePlacement(parsed, saverWindow)) return *fault;
  return parsed.options;
}

std::string UsageText(std::string_view programName) {
  std::string text = "Usage: " + std::string(programName) + " [OPTION]...\n";
  text +=
      "An animated night picture of an erupting volcano, in 16 colours, in Lithuanian.\n"
      "\n"
      "  --window            show the picture in a window instead of full screen\n"
      "  --root, -root       draw into the root window (the screen saver's window\n"
      "                        when XSCREENSAVER_WINDOW is set)\n"
      "  --window-id ID, -window-id ID\n"
      "                      draw into the existing window ID (decimal or 0x hex)\n"
      "  --moon=real|soft    answer the first question: a crisp or a softened moon\n"
      "  --colours=yes|no    answer the second question: may z switch the fire\n"
      "  --scale=whole|fill  always a whole factor (crisp, maybe smaller), or always\n"
      "                        filling the screen's height or width; by default a\n"
      "                        whole factor where it fills 85 % of the screen\n"
      "  --clock S           paint the landscape of clock reading S (seconds since\n"
      "                        midnight, as the window's title shows it) again\n"
      "  --help              show this help and exit\n"
      "  --version           show the version and exit\n"
      "\n"
      "F12 saves the picture as a PNG into the pictures folder.\n"
      "A question whose answer is given is not asked. In an existing window the\n"
      "program is a screen-saver hack: it asks nothing (a real moon and changing\n"
      "colours unless the options say otherwise), starts the eruption with the fire\n"
      "and the smoke on, leaves keys and mouse to the screen saver and ends on SIGTERM.\n"
      "\n"
      "Exit status: 0 when the picture ends, 1 when it cannot be shown,\n"
      "2 for a mistake on the command line.\n";
  return text;
}
