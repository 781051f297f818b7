/*
 * Checks how the runner's command line is turned into options or refused with a one-line message.
 * Most tests call the parser directly, where the result is a variant holding either the options or
 * the message; a few launch the real program to see its exit status and both output streams. The
 * expected statuses are 0 for a finished run, help or version, 1 for an output that cannot be
 * written, and 2 for a refused command line.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "tools/runner/RunnerArguments.h"

// POSIX leaves this declaration to the program; posix_spawn needs it to hand the child the same
// environment as the test.
extern char** environ;

namespace {

// What one launch left behind. The status stays -1 when the program could not be started or did
// not exit normally, and no test expects that value.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Copies the whole file byte for byte; binary mode and the stream buffer keep newlines and control
// bytes as they were written.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the real runner with `arguments`, its output captured in files.
Outcome RunRunner(const std::vector<std::string>& arguments) {
  // mkstemp overwrites the six X characters with a unique suffix, so these must be writable arrays
  // and not pointers to literals. Afterwards they hold the real names, used below for reading and
  // removing.
  char outPath[] = "/tmp/runner-arguments-out-XXXXXX";
  char errPath[] = "/tmp/runner-arguments-err-XXXXXX";
  const int outFile = mkstemp(outPath);
  const int errFile = mkstemp(errPath);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirections are carried out in the child, so the test's own stdout and stderr are
  // untouched.
  posix_spawn_file_actions_adddup2(&actions, outFile, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFile, STDERR_FILENO);
  // The first entry is the program's own name by convention. No shell takes part, so empty
  // strings, spaces and control bytes reach the runner exactly as listed. The pointers borrow from
  // `arguments`, which outlives the call.
  std::vector<char*> argv{const_cast<char*>(HEADLESS_RUNNER)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The argument array has to end with a null pointer, as that is how its length is found.
  argv.push_back(nullptr);
  Outcome outcome;
  pid_t child = 0;
  // posix_spawn returns an error number instead of setting errno, so zero is success.
  if (posix_spawn(&child, HEADLESS_RUNNER, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Waiting comes before the files are read: once the child has ended, its output is complete.
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outFile);
  close(errFile);
  // Opening by name starts at the first byte, whereas the descriptors share their file position
  // with the child that wrote through them.
  outcome.out = ReadFile(outPath);
  outcome.err = ReadFile(errPath);
  std::remove(outPath);
  std::remove(errPath);
  return outcome;
}

// Each argument is quoted so that an empty one or one with spaces can be recognised in a failure's
// trace.
std::string Describe(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " '" + argument + "'";
  return text;
}

// A command line that must be refused. The expected text is often the bad value itself, but can be
// the option's name where the value is empty or not printable.
struct BadArguments {
  std::vector<std::string> arguments;
  std::string named;  // what the message must mention
};

// A valid clock, put before the arguments under test so that a missing clock is not the reason for
// a refusal.
const std::vector<std::string> CLOCK = {"--clock", "45000.5"};

// Takes its list by value because it inserts the clock at the front: {"--at", "5"} becomes
// {"--clock", "45000.5", "--at", "5"}.
std::vector<std::string> WithClock(std::vector<std::string> rest) {
  rest.insert(rest.begin(), CLOCK.begin(), CLOCK.end());
  return rest;
}

}  // namespace

TEST(RunnerArguments, EveryBadArgumentEndsWithOneLineAndStatusTwo) {
  const std::vector<BadArguments> cases = {
      // Unknown options and stray words.
      {WithClock({"--frobnicate"}), "--frobnicate"},
      {WithClock({"-c", "1"}), "-c"},
      {{"45000.5"}, "45000.5"},
      {WithClock({"--Clock", "1"}), "--Clock"},
      // No clock at all.
      {{}, "--clock"},
      {{"--cycles", "0"}, "--clock"},
      // Clock outside 0..86400, and a value that only rounds to 86400 as a single.
      {{"--clock", "-1"}, "-1"},
      {{"--clock", "86400"}, "86400"},
      {{"--clock", "86400.0"}, "86400.0"},
      {{"--clock", "90000"}, "90000"},
      {{"--clock", "86399.999999"}, "86399.999999"},
      // Clock not written as a plain decimal.
      {{"--clock", "abc"}, "abc"},
      {{"--clock", "1e3"}, "1e3"},
      {{"--clock", "0x10"}, "0x10"},
      {{"--clock", ""}, "--clock"},
      {{"--clock", "1.2.3"}, "1.2.3"},
      {{"--clock", "."}, "."},
      {{"--clock", "+5"}, "+5"},
      {{"--clock", " 5"}, " 5"},
      {{"--clock", "nan"}, "nan"},
      {{"--clock", "inf"}, "inf"},
      // Unknown key tokens.
      {WithClock({"--keys", "t zz"}), "t zz"},
      {WithClock({"--keys", "ESC"}), "ESC"},
      {WithClock({"--keys", "\xc4\x97"}), "--keys"},
      {WithClock({"--keys", "\t"}), "--keys"},
      {WithClock({"--keys", "t\tn"}), "--keys"},
      // Counts: negative, not a number, too large.
      {WithClock({"--cycles", "-1"}), "-1"},
      {WithClock({"--cycles", "abc"}), "abc"},
      {WithClock({"--cycles", ""}), "--cycles"},
      {WithClock({"--cycles", "1.5"}), "1.5"},
      {WithClock({"--cycles", "+3"}), "+3"},
      {WithClock({"--cycles", "99999999999999999999"}), "99999999999999999999"},
      // --at: cycle and key both required, the cycle from 1.
      {WithClock({"--at", "5"}), "5"},
      {WithClock({"--at", "0:z"}), "0:z"},
      {WithClock({"--at", ":z"}), ":z"},
      {WithClock({"--at", "5:"}), "5:"},
      {WithClock({"--at", "5:zz"}), "5:zz"},
      {WithClock({"--at", "-1:z"}), "-1:z"},
      {WithClock({"--at", "a:z"}), "a:z"},
      {WithClock({"--at", "5:z:x"}), "5:z:x"},
      {WithClock({"--at", "5 :z"}), "5 :z"},
      {WithClock({"--at", "z"}), "z"},
      // --poll: the same form, the poll from 1.
      {WithClock({"--poll", "0:q"}), "0:q"},
      {WithClock({"--poll", "7"}), "7"},
      {WithClock({"--poll", ":q"}), ":q"},
      {WithClock({"--poll", "7:"}), "7:"},
      {WithClock({"--poll", "7:qq"}), "7:qq"},
      {WithClock({"--poll", "-7:q"}), "-7:q"},
      {WithClock({"--poll", "99999999999999999999:q"}), "99999999999999999999:q"},
      // A value missing at the end of the line.
      {{"--clock"}, "--clock"},
      {WithClock({"--keys"}), "--keys"},
      {WithClock({"--at"}), "--at"},
      {WithClock({"--poll"}), "--poll"},
      {WithClock({"--cycles"}), "--cycles"},
      {WithClock({"--dump"}), "--dump"},
      {WithClock({"--png"}), "--png"},
      {WithClock({"--gif"}), "--gif"},
      // The recording's start, only in the joined form and only with a recording.
      {WithClock({"--gif", "a.gif", "--gif-start=painting"}), "painting"},
      {WithClock({"--gif", "a.gif", "--gif-start="}), "--gif-start"},
      {WithClock({"--gif", "a.gif", "--gif-start", "eruption"}), "--gif-start"},
      {WithClock({"--gif", "a.gif", "--gif-start=Eruption"}), "Eruption"},
      {WithClock({"--gif-start=eruption"}), "--gif FILE"},
      {WithClock({"--gif-start=5"}), "--gif FILE"},
      {WithClock({"--gif", "a.gif", "--gif-start=0"}), "'0'"},
      {WithClock({"--gif", "a.gif", "--gif-start=-3"}), "'-3'"},
      {WithClock({"--gif", "a.gif", "--gif-start=3x"}), "'3x'"},
      // A start past the run's end would record nothing.
      {WithClock({"--cycles", "300", "--gif", "a.gif", "--gif-start=301"}), "--cycles 300"},
      {WithClock({"--gif", "a.gif", "--gif-start=1", "--cycles", "0"}), "--gif-start=1"},
      // An output with an empty name (an unset shell variable) would silently be lost.
      {WithClock({"--dump", ""}), "--dump ''"},
      {WithClock({"--png="}), "--png ''"},
      {WithClock({"--gif", ""}), "--gif ''"},
      {WithClock({"--", "--cycles", "1"}), "--cycles"},
      {WithClock({"--cycles=1", "extra"}), "extra"},
  };
  for (const BadArguments& bad : cases) {
    SCOPED_TRACE(Describe(bad.arguments));
    const auto parsed = ParseRunnerArguments(bad.arguments);
    // get_if gives null when the variant holds options, so a line accepted by mistake stops the
    // test here instead of throwing.
    const auto* message = std::get_if<std::string>(&parsed);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->empty());
    // The parser's message carries no newline; the launched runner below is expected to print one
    // after it.
    EXPECT_EQ(message->find('\n'), std::string::npos) << *message;
    EXPECT_NE(message->find(bad.named), std::string::npos) << *message;
  }
  // The real runner on one line of each kind: its status, its silence on stdout and its
  // one line on stderr; the parser above decides which lines are bad.
  const std::vector<BadArguments> launched = {
      {WithClock({"--frobnicate"}), "--frobnicate"},
      {{}, "--clock"},
      {{"--clock", "86399.999999"}, "86399.999999"},
      {WithClock({"--keys", "\xc4\x97"}), "--keys"},
      {WithClock({"--png"}), "--png"},
      {WithClock({"--gif", "a.gif", "--gif-start=painting"}), "painting"},
      {WithClock({"--cycles", "10", "--gif", "a.gif", "--gif-start=11"}), "--gif-start=11"},
      {WithClock({"--dump", ""}), "--dump ''"},
  };
  for (const BadArguments& bad : launched) {
    SCOPED_TRACE(Describe(bad.arguments));
    const Outcome outcome = RunRunner(bad.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    // The first newline must also be the last character, which proves both that there is exactly
    // one line and that it is ended.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(outcome.err.rfind("ugnikalnis-headless: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(bad.named), std::string::npos) << outcome.err;
  }
}

TEST(RunnerArguments, AnAcceptedLineRunsToItsStop) {
  // With zero cycles the run stops by itself, which lets the test wait for it without sending a
  // quitting key.
  const Outcome outcome = RunRunner({"--clock", "45000.5", "--keys", "t n", "--cycles", "0"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out.rfind("stopped: cycles cycles=0 frames=0", 0), 0u) << outcome.out;
}

TEST(RunnerArguments, AFileThatCannotBeWrittenIsNotABadArgument) {
  // The line itself parses, so the failure must give status 1 and not the 2 of a refused line, and
  // still name the path.
  const Outcome outcome = RunRunner({"--clock", "45000.5", "--keys", "t n", "--cycles", "0", "--dump", "/nonexistent/dump"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("/nonexistent/dump"), std::string::npos) << outcome.err;
}

namespace {

// For lines that must be accepted. A refusal is recorded as a failure with its message, and
// default options are returned so that the caller's remaining checks still run.
RunnerOptions Parse(const std::vector<std::string>& arguments) {
  auto parsed = ParseRunnerArguments(arguments);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << Describe(arguments) << ": " << *error;
    return {};
  }
  return std::get<RunnerOptions>(parsed);
}

}  // namespace

TEST(RunnerArguments, ClockFormsAndBounds) {
  // Leading zeros and a missing digit on one side of the point are allowed. Near 86400 a single
  // has steps of 1/128, about 0.0078, so 86399.99 stays below the bound while 86399.999999 rounds
  // up to it.
  const std::vector<std::pair<std::string, float>> cases = {
      {"0", 0.0f},        {"0.0", 0.0f},       {"45000.5", 45000.5f}, {"00012", 12.0f},
      {"12.", 12.0f},     {".5", 0.5f},        {"86399.99", 86399.99f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Parse({"--clock", text}).clock, value);
  }
  // A repeated clock replaces the earlier one.
  EXPECT_EQ(Parse({"--clock", "1", "--clock", "2"}).clock, 2.0f);
}

TEST(RunnerArguments, KeyListsAndTokens) {
  // Repeated key lists are joined, unlike the clock: two keys from the first and six from the
  // second. Runs of spaces separate tokens without adding keys, and a single letter keeps its
  // case.
  const RunnerOptions options = Parse({"--keys", "  t   N ", "--clock", "1", "--keys", "space esc enter right ~ !"});
  const std::vector<KeyString> expected = {
      KeyString::Character('t'), KeyString::Character('N'), KeyString::Character(' '), KeyString::Character(27),
      KeyString::Character(13),  KeyString::Extended(77),   KeyString::Character('~'), KeyString::Character('!'),
  };
  EXPECT_EQ(options.keys, expected);
  // An empty key list is valid and means no keys, while an empty clock or cycle count is refused.
  EXPECT_TRUE(Parse({"--clock", "1", "--keys", ""}).keys.empty());
  EXPECT_FALSE(ParseKeyToken(""));
  // Delete is a single byte but not a printable one, so it is no key token.
  EXPECT_FALSE(ParseKeyToken(std::string(1, '\x7f')));
  // Key names are matched with their case, so only the lower-case spelling is known.
  EXPECT_FALSE(ParseKeyToken("Esc"));
}

TEST(RunnerArguments, KeysAtCyclesCountsAndFiles) {
  const RunnerOptions options = Parse({"--clock", "1", "--at", "1:z", "--at", "40:right", "--at", "3:esc",
                                       "--at", "999999999999999999:x", "--cycles", "0", "--dump", "a.dump",
                                       "--png", "b.png"});
  // The entries keep the order of the command line, 1, 40, 3, and are not sorted by cycle. The
  // last number needs 64 bits.
  const std::vector<std::pair<std::uint64_t, KeyString>> expected = {
      {1, KeyString::Character('z')},
      {40, KeyString::Extended(77)},
      {3, KeyString::Character(27)},
      {999999999999999999u, KeyString::Character('x')},
  };
  EXPECT_EQ(options.keysAtCycle, expected);
  EXPECT_EQ(options.cycles, 0u);
  EXPECT_EQ(options.dumpPath, "a.dump");
  EXPECT_EQ(options.pngPath, "b.png");
  EXPECT_TRUE(options.keysAtPoll.empty());
  // Two keys may share a poll; both are kept, in the order given.
  const std::vector<std::pair<std::uint64_t, KeyString>> atPolls = {
      {205860, KeyString::Character('q')}, {1, KeyString::Extended(77)}, {1, KeyString::Character(' ')}};
  EXPECT_EQ(Parse({"--poll", "205860:q", "--clock", "1", "--poll", "1:right", "--poll", "1:space"}).keysAtPoll, atPolls);
  // No count at all is different from a count of 0, which is why the field is optional.
  EXPECT_FALSE(Parse({"--clock", "1"}).cycles.has_value());
  EXPECT_EQ(Parse({"--clock", "1", "--cycles", "2600000"}).cycles, 2600000u);
}

TEST(RunnerArguments, ControlBytesInAnEchoedArgumentAreShownEscaped) {
  // The string with a zero byte is given its length, as it would otherwise end at that byte. The
  // literal before "1m" is split because a hex escape takes every hex digit that follows and would
  // swallow the 1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb", "a\\nb"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\t\r\\", "\\t\\r\\\\"},
      {std::string("x\0y", 3), "x\\x00y"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b"
       "1m",
       "\\xc2\\x9b1m"},                     // the one-character CSI
      {"\xff\xc1\xba", "\\xff\\xc1\\xba"},  // not UTF-8
      {"\xc4\x97 ok", "\xc4\x97 ok"},       // printable text stays as it is
  };
  for (const auto& [argument, shown] : cases) {
    EXPECT_EQ(ShownArgument(argument), shown);
    // The same bytes go through two messages, as an unknown argument and as a bad clock value, to
    // show that both escape what they echo.
    const auto unknown = ParseRunnerArguments({argument});
    ASSERT_TRUE(std::holds_alternative<std::string>(unknown));
    EXPECT_EQ(std::get<std::string>(unknown), "unknown argument '" + shown + "'");
    const auto badClock = ParseRunnerArguments({"--clock", argument});
    ASSERT_TRUE(std::holds_alternative<std::string>(badClock));
    EXPECT_NE(std::get<std::string>(badClock).find("'" + shown + "'"), std::string::npos)
        << std::get<std::string>(badClock);
  }
}

TEST(RunnerArguments, TheRecordingStartsWithThePaintingAtTheEruptionOrAtACycle) {
  // Cycle 0 stands for a recording that begins with the painting. A start equal to the cycle count
  // is still accepted, 250 of 250, and the start may come before the file it needs. The word
  // eruption is stored as 1 yet passes with zero cycles, where a written 1 is refused, so the
  // parser has to tell the two apart.
  const struct {
    std::vector<std::string> arguments;
    std::uint64_t cycle;
  } cases[] = {
      {WithClock({"--gif", "a.gif"}), 0},
      {WithClock({"--gif", "a.gif", "--gif-start=eruption"}), 1},
      {WithClock({"--gif", "a.gif", "--gif-start=1"}), 1},
      {WithClock({"--gif", "a.gif", "--gif-start=250", "--cycles", "250"}), 250},
      {WithClock({"--gif", "a.gif", "--gif-start=0007"}), 7},
      // The eruption's start, even in a run stopped before it.
      {WithClock({"--gif", "a.gif", "--gif-start=eruption", "--cycles", "0"}), 1},
      {WithClock({"--gif-start=9", "--gif", "a.gif"}), 9},
  };
  for (const auto& good : cases) {
    SCOPED_TRACE(Describe(good.arguments));
    const auto parsed = ParseRunnerArguments(good.arguments);
    const auto* options = std::get_if<RunnerOptions>(&parsed);
    // The message is read only when the check fails, and then the variant does hold the string.
    ASSERT_NE(options, nullptr) << std::get<std::string>(parsed);
    EXPECT_EQ(options->gifStartCycle, good.cycle);
  }
}

// Outside checks read these lines: the words stay as they were, whatever parses them.
TEST(RunnerArguments, MessagesKeepTheirWords) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {WithClock({"--frobnicate"}), "unknown argument '--frobnicate'"},
      {WithClock({"-c", "1"}), "unknown argument '-c'"},
      {{"45000.5"}, "unknown argument '45000.5'"},
      {{"--clock"}, "missing value after --clock"},
      {{"--cycles", "0"}, "missing --clock S"},
      {{"--clock", "86400"}, "bad --clock '86400': expected seconds since midnight, 0 <= S < 86400"},
      {WithClock({"--cycles", "abc"}), "bad --cycles 'abc': expected a whole number of cycles, 0 or more"},
      // The start's message names the cycle form after the old words.
      {WithClock({"--gif", "a.gif", "--gif-start"}),
       "bad --gif-start '': expected --gif-start=eruption or --gif-start=CYCLE, a cycle from 1"},
      {WithClock({"--gif-start=eruption"}), "--gif-start=eruption needs --gif FILE"},
      {WithClock({"--gif-start=7"}), "--gif-start=7 needs --gif FILE"},
      {WithClock({"--cycles", "3", "--gif", "a.gif", "--gif-start=4"}),
       "--gif-start=4 is past --cycles 3: the recording would be empty"},
  };
  for (const auto& [arguments, expected] : cases) {
    const auto parsed = ParseRunnerArguments(arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << Describe(arguments);
    // The whole text is compared here, where the earlier table looks for a fragment.
    EXPECT_EQ(std::get<std::string>(parsed), expected);
  }
}

TEST(RunnerArguments, GnuFormsHelpAndVersion) {
  // A value joined by '=' is the same as the next argument; `--` ends the options.
  const RunnerOptions joined = Parse({"--clock=45000.5", "--cycles=3", "--dump=a.dump", "--keys=t n", "--"});
  EXPECT_EQ(joined.clock, 45000.5f);
  EXPECT_EQ(joined.cycles, 3u);
  EXPECT_EQ(joined.dumpPath, "a.dump");
  EXPECT_EQ(joined.keys.size(), 2u);
  // Help and version need no clock, and go on stdout with status 0.
  EXPECT_TRUE(Parse({"--help"}).showHelp);
  // A clock given along with the version request does no harm.
  EXPECT_TRUE(Parse({"--clock", "1", "--version"}).showVersion);
  const Outcome help = RunRunner({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Fragments are looked for, not the full text, so the help can be reworded around them as long
  // as each option and rule is still mentioned.
  for (const char* shown : {"--clock S", "--keys", "--at C:K", "--poll N:K", "--cycles N", "--dump FILE", "--png FILE",
                            "--gif FILE", "--gif-start=eruption", "--gif-start=CYCLE", "--help", "--version", "space, esc, enter and right",
                            "beyond 64 waiting", "Exit status"}) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  }
  const Outcome version = RunRunner({"--version"});
  EXPECT_EQ(version.status, 0);
  // Only the program's name is fixed, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("ugnikalnis-headless ", 0), 0u) << version.out;
}
