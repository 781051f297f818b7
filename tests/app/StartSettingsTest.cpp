#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "platform/Clock.h"
#include "tests/fixtures/TestSupport.h"
#include "platform/files/PictureFile.h"

namespace {

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A run that starts from settings, with the clock readings the runner's --clock gives.
struct SettledRun {
  SettledRun(StartSettings start, float clock, std::optional<std::uint64_t> stopAfter = std::nullopt)
      : backend(Script(clock, stopAfter)), program(std::make_unique<Program>(backend, start)) {}

  static HeadlessScript Script(float clock, std::optional<std::uint64_t> stopAfter) {
    HeadlessScript script;
    const auto readings = ClockReadingsBeforeSeed(clock);
    script.clockReadings.assign(readings.begin(), readings.end());
    script.stopAfterCycle = stopAfter;
    return script;
  }

  HeadlessBackend backend;
  std::unique_ptr<Program> program;
};

}  // namespace

TEST(StartSettings, GivenAnswersAreNotAskedAndTheOtherQuestionIs) {
  struct Case {
    std::optional<bool> softMoon, coloursMayChange;
    std::vector<KeyString> typed;
    const char* firstRow;
    bool smoothMoon, changeColours;
  };
  const KeyString n = KeyString::Character('n');
  const std::vector<Case> cases = {
      {true, false, {}, "", true, false},
      {false, true, {}, "", false, true},
      {true, std::nullopt, {n}, "Ar spavas keisti?(t/n)", true, false},
      {std::nullopt, false, {n}, "Ar tikras menulis?(t/n)", true, false},
  };
  for (const Case& c : cases) {
    HeadlessScript script;
    script.startKeys = c.typed;
    HeadlessBackend backend(script);
    Program program(backend, {c.softMoon, c.coloursMayChange, false});
    program.AskQuestions();
    EXPECT_EQ(TextOnRow(program.services.display, 1), c.firstRow);
    EXPECT_EQ(TextOnRow(program.services.display, 2), "");
    EXPECT_EQ(program.smoothMoon, c.smoothMoon) << c.firstRow;
    EXPECT_EQ(program.settings.changeColours, c.changeColours) << c.firstRow;
    // No answer was taken from the keys beyond the question asked.
    EXPECT_TRUE(program.services.keyboard.Queue().Empty());
  }
}

TEST(StartSettings, WithBothAnswersNoKeyIsNeededToReachTheEruption) {
  SettledRun run({false, true, false}, 45000.5f, 0);
  try {
    run.program->Run();
    FAIL() << "the run did not stop";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.reason, StopReason::Cycles);
  }
  EXPECT_FALSE(run.program->settings.fireSwitch);
  EXPECT_FALSE(run.program->settings.smokeSwitch);
}

// The screen-saver start must be the runner's picture with z and x typed before the key
// reads of cycles 1 and 2, byte for byte, whatever the clock and the answers.
TEST(StartSettings, SaverStartIsTheRunnerWithZAndXAtCyclesOneAndTwo) {
  struct Case {
    const char* clock;
    bool softMoon, coloursMayChange;
    const char* keys;
    int cycles;
  };
  const std::vector<Case> cases = {
      {"45000.5", false, true, "t t", 1}, {"45000.5", false, true, "t t", 2},    {"45000.5", false, true, "t t", 120},
      {"3.25", true, true, "n t", 60},    {"86399.99", false, false, "t n", 60},
  };
  // A folder of this run's own: two runs of the suite at once (a package build beside the
  // tests) would otherwise write and remove each other's dumps.
  std::string folder = ::testing::TempDir() + "ugnikalnis-saver-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string dir = folder + "/";
  for (const Case& c : cases) {
    const std::string label = std::string(c.clock) + " " + c.keys + " " + std::to_string(c.cycles);
    const std::string expected = dir + "ugnikalnis-saver-runner.dump";
    const std::string command = std::string(HEADLESS_RUNNER) + " --clock " + c.clock + " --keys \"" + c.keys +
                                "\" --at 1:z --at 2:x --cycles " + std::to_string(c.cycles) + " --dump " + expected +
                                " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    SettledRun run({c.softMoon, c.coloursMayChange, true}, std::strtof(c.clock, nullptr),
                   static_cast<std::uint64_t>(c.cycles));
    EXPECT_THROW(run.program->Run(), RunStopped) << label;
    const std::string seen = dir + "ugnikalnis-saver-program.dump";
    ASSERT_TRUE(WriteDump(run.program->services.display, seen));
    EXPECT_TRUE(ReadFile(seen) == ReadFile(expected)) << label;
    EXPECT_EQ(run.program->settings.smokeSwitch, c.cycles >= 2) << label;
    EXPECT_EQ(run.program->settings.fireSwitch, c.coloursMayChange) << label;
    std::remove(seen.c_str());
    std::remove(expected.c_str());
  }
  rmdir(folder.c_str());
}

namespace {

// The window's clock with --clock S, on a steady clock that moves on by what it is told
// to wait instead of really waiting, and by a quarter of a second at every reading.
class FixedClockBackend : public HeadlessBackend {
 public:
  FixedClockBackend(float seedReading, std::uint64_t stopAfter) : HeadlessBackend(Script(stopAfter)), clock_(seedReading) {}

  float SecondsSinceMidnight(bool /*waiting*/) override {
    seconds += 0.25 + clock_.SecondsUntilNextReading(seconds);
    if (const std::optional<float> reading = clock_.NextReading(seconds)) {
      ++readings;
      return *reading;
    }
    throw RunStopped{StopReason::ClockRunOut};
  }
  int readings = 0;
  double seconds = 0;

 private:
  static HeadlessScript Script(std::uint64_t stopAfter) {
    HeadlessScript script;
    script.stopAfterCycle = stopAfter;
    return script;
  }
  FixedSeedClock clock_;
};

}  // namespace

// The whole road of the window program's --clock: its command line, the run it describes,
// the start it gives and the clock the window reads give the runner's landscape.
TEST(StartSettings, TheWindowsClockOptionPaintsTheRunnersLandscape) {
  const auto parsed = ParseCommandLine({"--window", "--clock", "45000.5", "--moon=real", "--colours=no"}, nullptr);
  ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
  const LaunchOptions& options = std::get<LaunchOptions>(parsed);
  ASSERT_TRUE(options.clock.has_value());

  const std::string dir = ::testing::TempDir();
  const std::string expected = dir + "ugnikalnis-clock-runner.dump";
  const std::string command =
      std::string(HEADLESS_RUNNER) + " --clock 45000.5 --keys \"t n\" --cycles 3 --dump " + expected + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  FixedClockBackend backend(*options.clock, 3);
  auto program = std::make_unique<Program>(backend, StartFor(options));
  try {
    program->Run();
    FAIL() << "the run did not stop";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.reason, StopReason::Cycles);
  }
  // The runner's three readings, and the pause waited its second between the first two.
  EXPECT_EQ(backend.readings, 3);
  EXPECT_GE(backend.seconds, 0.25 + 1.01);
  const std::string seen = dir + "ugnikalnis-clock-window.dump";
  ASSERT_TRUE(WriteDump(program->services.display, seen));
  EXPECT_TRUE(ReadFile(seen) == ReadFile(expected));
  std::remove(seen.c_str());
  std::remove(expected.c_str());
}
