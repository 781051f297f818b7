/*
 * Feeds argument lists, and where needed the saver's window variable, to ParseCommandLine and
 * checks what comes back: either LaunchOptions or one line of text naming the mistake. Parsed and
 * Refusal each unwrap one of the two, so the tables below list plain inputs and results. Two tests
 * go past the parser: one holds the clock option against ParseRunnerArguments, the other passes
 * the options on to StartFor. No window is opened and the environment is not read, since the
 * variable's value is a parameter.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "tools/runner/RunnerArguments.h"

namespace {

// A refusal is recorded as a failure but does not stop the test: the caller goes on with default
// options, so its own checks may fail too. The first message, with the refusal's text, is then the
// one to read.
LaunchOptions Parsed(const std::vector<std::string>& arguments, const char* saverWindow = nullptr) {
  auto parsed = ParseCommandLine(arguments, saverWindow);
  if (const auto* fault = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << "refused: " << *fault;
    return {};
  }
  return std::get<LaunchOptions>(parsed);
}

// An accepted command line gives "(accepted)", which equals none of the expected messages, so
// wrongly taking a bad argument fails the comparison instead of passing unseen.
std::string Refusal(const std::vector<std::string>& arguments, const char* saverWindow = nullptr) {
  auto parsed = ParseCommandLine(arguments, saverWindow);
  if (const auto* fault = std::get_if<std::string>(&parsed)) return *fault;
  return "(accepted)";
}

}  // namespace

TEST(CommandLine, WherePictureGoes) {
  struct Case {
    std::vector<std::string> arguments;
    // Null stands for an unset variable. An empty string is a set one, and
    // MistakesAreNamedInOneLine expects it to be refused.
    const char* saverWindow;
    Placement placement;
    // Compared only for ExistingWindow; the 0 in the other rows is a filler.
    std::uint32_t windowId;
  };
  // Ids come in both notations on purpose: 4194311 is 0x400007, and 31457289 is 0x1e00009. Either
  // spelling, and either letter case of the x and the digits, must give the same number.
  const std::vector<Case> cases = {
      {{}, nullptr, Placement::FullScreen, 0},
      {{"--window"}, nullptr, Placement::Window, 0},
      {{"--root"}, nullptr, Placement::RootWindow, 0},
      {{"-root"}, nullptr, Placement::RootWindow, 0},
      {{"--window-id", "4194311"}, nullptr, Placement::ExistingWindow, 4194311},
      {{"--window-id=0x400007"}, nullptr, Placement::ExistingWindow, 0x400007},
      {{"-window-id", "0X40000A"}, nullptr, Placement::ExistingWindow, 0x40000A},
      {{"-window-id=12"}, nullptr, Placement::ExistingWindow, 12},
      // The daemon's window: by itself, and as what --root means under a daemon.
      {{}, "0x1e00009", Placement::ExistingWindow, 0x1e00009},
      {{"--root"}, "31457289", Placement::ExistingWindow, 31457289},
      // An explicit choice beats the variable; among options the last one counts.
      {{"--window"}, "0x1e00009", Placement::Window, 0},
      {{"--window-id", "7"}, "0x1e00009", Placement::ExistingWindow, 7},
      {{"--window-id", "7", "--window"}, nullptr, Placement::Window, 0},
      {{"--window", "--root"}, nullptr, Placement::RootWindow, 0},
      {{"--root", "--"}, nullptr, Placement::RootWindow, 0},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& argument : c.arguments) label += argument + " ";
    // The variable joins the label only when set, because a null pointer cannot be appended to a
    // string.
    if (c.saverWindow) label += std::string("XSCREENSAVER_WINDOW=") + c.saverWindow;
    const LaunchOptions options = Parsed(c.arguments, c.saverWindow);
    EXPECT_EQ(options.placement, c.placement) << label;
    if (c.placement == Placement::ExistingWindow) {
      EXPECT_EQ(options.windowId, c.windowId) << label;
    }
    // The root window counts as existing although it keeps a placement of its own and no id, so
    // the answer is false just for FullScreen and Window.
    EXPECT_EQ(options.InExistingWindow(),
              c.placement == Placement::ExistingWindow || c.placement == Placement::RootWindow)
        << label;
  }
}

TEST(CommandLine, AnswersToTheQuestions) {
  struct Case {
    std::vector<std::string> arguments;
    // Empty means the command line left the question open. False is an answer in its own right,
    // the real moon or unchanging colours, so the two must not be mixed up.
    std::optional<bool> softMoon, coloursMayChange;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt, std::nullopt},
      {{"--moon=real"}, false, std::nullopt},
      {{"--moon", "soft"}, true, std::nullopt},
      {{"--colours=no"}, std::nullopt, false},
      {{"--colours", "yes", "--moon=soft"}, true, true},
      {{"--moon=soft", "--moon=real"}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const LaunchOptions options = Parsed(c.arguments);
    EXPECT_EQ(options.softMoon, c.softMoon) << c.arguments.size();
    EXPECT_EQ(options.coloursMayChange, c.coloursMayChange) << c.arguments.size();
  }
}

TEST(CommandLine, ScaleMode) {
  EXPECT_EQ(Parsed({}).scaleMode, ScaleMode::Automatic);
  EXPECT_EQ(Parsed({"--scale=whole"}).scaleMode, ScaleMode::Whole);
  EXPECT_EQ(Parsed({"--scale", "fill"}).scaleMode, ScaleMode::Fill);
  // The last value counts even with another option in between, and that option does not reset it.
  EXPECT_EQ(Parsed({"--scale=fill", "--root", "--scale=whole"}).scaleMode, ScaleMode::Whole);
  EXPECT_EQ(Refusal({"--scale=huge"}), "option '--scale' takes whole or fill, not 'huge'");
  EXPECT_EQ(Refusal({"--scale"}), "option '--scale' needs a value");
  // The one-dash spelling exists for -root and -window-id, not for this option. The argument is
  // then unknown as a whole, so it is quoted together with its value.
  EXPECT_EQ(Refusal({"-scale=fill"}), "unknown option '-scale=fill'");
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(Parsed({"--help"}).showHelp);
  EXPECT_TRUE(Parsed({"--version"}).showVersion);
  EXPECT_FALSE(Parsed({}).showHelp);
  const std::string usage = UsageText("ugnikalnis");
  // The space after "--window" keeps that search from being satisfied by "--window-id".
  for (const char* option : {"--window ", "--root", "-root", "--window-id ID", "-window-id ID", "--moon=real|soft",
                             "--colours=yes|no", "--scale=whole|fill", "--clock S", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, MistakesAreNamedInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    const char* saverWindow;
    const char* message;
  };
  // The id rows walk the edges of a 32-bit number: 0 is no window, "0x" has no digits, "12a" has a
  // stray letter, and 4294967296 is 2^32, one too many. After "--" even "--root" is a plain
  // argument. Control characters and backslashes in what was typed come back escaped, so an
  // embedded newline cannot split the message.
  const std::vector<Case> cases = {
      {{"--fullscreen"}, nullptr, "unknown option '--fullscreen'"},
      {{"-window"}, nullptr, "unknown option '-window'"},
      {{"-moon=real"}, nullptr, "unknown option '-moon=real'"},
      {{"--win"}, nullptr, "unknown option '--win'"},
      {{"picture.png"}, nullptr, "unexpected argument 'picture.png'"},
      {{"-"}, nullptr, "unexpected argument '-'"},
      {{"--", "--root"}, nullptr, "unexpected argument '--root'"},
      {{"--window=yes"}, nullptr, "option '--window' takes no value"},
      {{"--help=me"}, nullptr, "option '--help' takes no value"},
      {{"--moon"}, nullptr, "option '--moon' needs a value"},
      {{"--moon=full"}, nullptr, "option '--moon' takes real or soft, not 'full'"},
      {{"--moon="}, nullptr, "option '--moon' takes real or soft, not ''"},
      {{"--colours=t"}, nullptr, "option '--colours' takes yes or no, not 't'"},
      {{"--window-id"}, nullptr, "option '--window-id' needs a value"},
      {{"--window-id", "0"}, nullptr, "option '--window-id' takes a window id (decimal or 0x hex), not '0'"},
      {{"--window-id", "0x"}, nullptr, "option '--window-id' takes a window id (decimal or 0x hex), not '0x'"},
      {{"--window-id", "12a"}, nullptr, "option '--window-id' takes a window id (decimal or 0x hex), not '12a'"},
      {{"--window-id", "-5"}, nullptr, "option '--window-id' takes a window id (decimal or 0x hex), not '-5'"},
      {{"--window-id", "4294967296"},
       nullptr,
       "option '--window-id' takes a window id (decimal or 0x hex), not '4294967296'"},
      {{"--window-id", "0x1\n2"},
       nullptr,
       "option '--window-id' takes a window id (decimal or 0x hex), not '0x1\\n2'"},
      // C1 controls (a terminal's one-byte CSI) and bytes that are not UTF-8 are shown as
      // escapes, by the same rules as the headless runner's.
      {{"--moon=\xc2\x9b" "2J"}, nullptr, "option '--moon' takes real or soft, not '\\xc2\\x9b2J'"},
      {{"\xff\xfe"}, nullptr, "unexpected argument '\\xff\\xfe'"},
      {{"--scale", "a\\b\x7f"}, nullptr, "option '--scale' takes whole or fill, not 'a\\\\b\\x7f'"},
      {{"--clock"}, nullptr, "option '--clock' needs a value"},
      {{"--clock", "86400"}, nullptr, "bad --clock '86400': expected seconds since midnight, 0 <= S < 86400"},
      {{"--clock=1e3"}, nullptr, "bad --clock '1e3': expected seconds since midnight, 0 <= S < 86400"},
      {{"--\x1b[2J"}, nullptr, "unknown option '--\\x1b[2J'"},
      {{}, "", "XSCREENSAVER_WINDOW is not a window id: ''"},
      {{"--root"}, "window", "XSCREENSAVER_WINDOW is not a window id: 'window'"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.arguments, c.saverWindow);
    EXPECT_EQ(message, c.message);
    // The comparison above already fixes the text; this also catches a row whose expected message
    // itself holds a raw newline.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // The largest id X could hand out still fits.
  EXPECT_EQ(ParseWindowId("0xffffffff"), 0xFFFFFFFFu);
  // This is 2^32 - 1 in decimal, one below the value refused in the table.
  EXPECT_EQ(ParseWindowId("4294967295"), 0xFFFFFFFFu);
}

// The readings include edges where two parsers could easily drift apart. 86399.999999 is below
// 86400 as written, but floats near there are 1/128 apart, so it rounds to 86400 when stored. The
// test does not say which way such a value goes, only that both programs treat it alike.
TEST(CommandLine, ClockReadingIsTheRunnersOwn) {
  EXPECT_FALSE(Parsed({}).clock.has_value());
  // The same readings, and the same refusals word for word, as the headless runner's.
  for (const char* value : {"0", "45000.5", "86399.99", ".5", "12.", "86400", "-1", "1e3", "", "nan", "86399.999999"}) {
    SCOPED_TRACE(value);
    const auto window = ParseCommandLine({"--clock", value}, nullptr);
    const auto runner = ParseRunnerArguments({"--clock", value});
    // Equal indexes mean both accepted or both refused, which relies on the two variants listing
    // options and message in the same order. It has to be an ASSERT: on a mismatch the std::get
    // below would throw.
    ASSERT_EQ(window.index(), runner.index());
    if (const auto* options = std::get_if<LaunchOptions>(&window)) {
      EXPECT_EQ(options->clock, std::get<RunnerOptions>(runner).clock);
    } else {
      EXPECT_EQ(std::get<std::string>(window), std::get<std::string>(runner));
    }
  }
  // The later reading replaces the earlier one, and 45000.5 has an exact float value, so plain
  // equality is enough.
  EXPECT_EQ(Parsed({"--clock=1", "--window", "--clock", "45000.5"}).clock, 45000.5f);
}

// What the picture is told at its start, for every way a run can be placed.
TEST(CommandLine, StartOfTheRun) {
  struct Case {
    std::vector<std::string> arguments;
    const char* saverWindow;
    std::optional<bool> softMoon, coloursMayChange;
    bool fireAndSmoke;
  };
  // An answer given on the command line beats the one a hack would assume: with id 7, soft and no
  // stay true and false, while the bare --root row gets false and true. Outside a hack, unanswered
  // questions stay empty so that the program asks them.
  const std::vector<Case> cases = {
      {{}, nullptr, std::nullopt, std::nullopt, false},
      {{"--window", "--moon=soft"}, nullptr, true, std::nullopt, false},
      {{"--colours=no"}, nullptr, std::nullopt, false, false},
      // A screen-saver hack asks nothing and starts with the fire and the smoke on.
      {{"--root"}, nullptr, false, true, true},
      {{}, "0x1e00009", false, true, true},
      {{"--window-id", "7", "--moon=soft", "--colours=no"}, nullptr, true, false, true},
      // A window of its own under a daemon is no hack.
      {{"--window"}, "0x1e00009", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // StartFor sees only the parsed options, so the daemon's variable can affect the start solely
    // through the placement it led to.
    const StartSettings start = StartFor(Parsed(c.arguments, c.saverWindow));
    EXPECT_EQ(start.softMoon, c.softMoon) << c.arguments.size();
    EXPECT_EQ(start.coloursMayChange, c.coloursMayChange) << c.arguments.size();
    EXPECT_EQ(start.fireAndSmokeAtStart, c.fireAndSmoke) << c.arguments.size();
  }
}
