/*
 * Checks the program from its two opening questions to the first moments of the eruption, on a
 * headless backend that feeds scripted keys and clock readings instead of a real keyboard and
 * clock. Most tests queue a script, call one stage of the program or the whole run, then look at
 * its settings, its screen text or how many clock readings it used. Backends derived from the
 * headless one override a single hook to stop a run, record a call or type a key at a chosen
 * moment. The last test instead starts the headless runner as a separate process and compares the
 * files it writes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/TestSupport.h"

namespace {

constexpr std::uint8_t ENTER = 13;
constexpr std::uint8_t RIGHT_ARROW = 77;

// One key and what it must mean as an answer: only n and N refuse, and anything else counts as
// yes. The name serves failure messages alone.
struct Answer {
  const char* name;
  KeyString key;
  bool meansNo;
};

const std::vector<Answer> ANSWERS = {
    {"n", KeyString::Character('n'), true},       {"N", KeyString::Character('N'), true},
    {"t", KeyString::Character('t'), false},      {"T", KeyString::Character('T'), false},
    {"y", KeyString::Character('y'), false},      {"Enter", KeyString::Character(ENTER), false},
    {"Space", KeyString::Character(' '), false},  {"right arrow", KeyString::Extended(RIGHT_ARROW), false},
};

HeadlessScript WithKeys(std::vector<KeyString> keys, std::vector<float> clock = {}) {
  HeadlessScript script;
  script.startKeys = std::move(keys);
  script.clockReadings = std::move(clock);
  return script;
}

// Stops a run where the painting begins, to look at the state the dialogue left.
struct PaintingBegan {};
// The exception unwinds out of Program::Run, so a test must hold the program outside the throwing
// statement to inspect it afterwards.
class StopAtPainting : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void PaintingStepBegins(const StepPlan&) override { throw PaintingBegan{}; }
};

}  // namespace

TEST(MainSequence, FirstAnswerSoftensTheMoonOnlyForN) {
  for (const Answer& answer : ANSWERS) {
    // The fixed second key lets AskQuestions finish, and as a yes it must leave colour changes on
    // whatever the first answer was.
    HeadlessRun run(WithKeys({answer.key, KeyString::Character('t')}));
    run.program->AskQuestions();
    EXPECT_EQ(run.program->smoothMoon, answer.meansNo) << answer.name;
    EXPECT_TRUE(run.program->settings.changeColours) << answer.name;
  }
}

TEST(MainSequence, SecondAnswerDisablesColourChangesOnlyForN) {
  for (const Answer& answer : ANSWERS) {
    HeadlessRun run(WithKeys({KeyString::Character('t'), answer.key}));
    run.program->AskQuestions();
    EXPECT_EQ(run.program->settings.changeColours, !answer.meansNo) << answer.name;
    EXPECT_FALSE(run.program->smoothMoon) << answer.name;
  }
}

namespace {

// Keeps what the backend was told of the second answer.
class HearsColourAnswer : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void ColoursMayChange(bool mayChange) override { told.push_back(mayChange); }
  std::vector<bool> told;
};

}  // namespace

TEST(MainSequence, TheBackendIsToldTheSecondAnswerOnceWhetherAskedOrGiven) {
  struct Case {
    const char* name;
    KeyString secondKey;
    std::optional<bool> given;
    bool mayChange;
  };
  // In the given cases the queued second key contradicts the given answer, so reading the key by
  // mistake would turn the result around.
  const std::vector<Case> cases = {
      {"asked, t", KeyString::Character('t'), std::nullopt, true},
      {"asked, n", KeyString::Character('n'), std::nullopt, false},
      {"given yes", KeyString::Character('n'), true, true},
      {"given no", KeyString::Character('t'), false, false},
  };
  for (const Case& c : cases) {
    HearsColourAnswer backend(WithKeys({KeyString::Character('t'), c.secondKey}));
    Program program(backend, StartSettings{.softMoon = std::nullopt, .coloursMayChange = c.given});
    program.AskQuestions();
    // Comparing with a one-element list checks the number of calls as well as the value.
    EXPECT_EQ(backend.told, std::vector<bool>{c.mayChange}) << c.name;
  }
}

TEST(MainSequence, KeysTypedAheadAnswerBothQuestionsAndThePromptsShow) {
  HeadlessRun run(WithKeys({KeyString::Character('n'), KeyString::Character('n')}));
  run.program->AskQuestions();
  EXPECT_EQ(TextOnRow(run.display(), 1), "Ar tikras menulis?(t/n)");
  EXPECT_EQ(TextOnRow(run.display(), 2), "Ar spavas keisti?(t/n)");
  EXPECT_TRUE(run.program->smoothMoon);
  EXPECT_FALSE(run.program->settings.changeColours);
}

// One key serves the first question only. The second prompt must already be on the screen when the
// run stops for want of a key.
TEST(MainSequence, WithoutAnAnswerTheQuestionWaits) {
  HeadlessRun run(WithKeys({KeyString::Character('t')}));
  EXPECT_THROW(run.program->AskQuestions(), RunStopped);
  EXPECT_EQ(TextOnRow(run.display(), 2), "Ar spavas keisti?(t/n)");
}

TEST(MainSequence, PauseEndsOnlyWhenMoreThanOneSecondHasPassed) {
  // The first reading is the start: 101.0 is exactly one second later and not enough, 101.5 ends
  // the pause, and 200.0 stays unread.
  HeadlessRun exactlyOne(WithKeys({}, {100.0f, 101.0f, 101.5f, 200.0f}));
  exactlyOne.program->Pause();
  EXPECT_EQ(exactlyOne.backend.ClockReadingsTaken(), 3);

  // The clock falls back to zero at midnight: 0.2 is 0.7 seconds after 86399.5, still too early,
  // and 0.6 is 1.1 seconds after it, which ends the pause.
  HeadlessRun acrossMidnight(WithKeys({}, {86399.5f, 86399.9f, 0.2f, 0.6f, 5.0f}));
  acrossMidnight.program->Pause();
  EXPECT_EQ(acrossMidnight.backend.ClockReadingsTaken(), 4);

  HeadlessRun justBeforeMidnight(WithKeys({}, {86398.5f, 86399.0f, 86399.75f, 3.0f}));
  justBeforeMidnight.program->Pause();
  EXPECT_EQ(justBeforeMidnight.backend.ClockReadingsTaken(), 3);
}

namespace {

// The user types a key while the program watches the clock.
class KeyDuringPause : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  float SecondsSinceMidnight(bool waiting) override {
    // The count is taken before this reading is, so the key arrives at the second reading, when
    // the pause is already under way.
    if (ClockReadingsTaken() == 1) keys_->Push(KeyString::Character('p'));
    return HeadlessBackend::SecondsSinceMidnight(waiting);
  }
};

}  // namespace

TEST(MainSequence, KeyTypedDuringThePauseStaysQueued) {
  KeyDuringPause backend(WithKeys({KeyString::Character('t'), KeyString::Character('t')}, {10.0f, 10.5f, 11.5f}));
  Program program(backend);
  program.AskQuestions();
  program.Pause();
  // The questions used up both t keys, so p comes first in the queue unless the pause swallowed
  // it.
  EXPECT_EQ(program.services.keyboard.PollKey(), KeyString::Character('p'));
}

TEST(MainSequence, PaintingStartsOnAClearScreenSeededFromTheClock) {
  StopAtPainting backend(WithKeys({KeyString::Character('t'), KeyString::Character('n')},
                                  {44998.5f, 45000.0f, 45000.5f, 99.0f}));
  auto program = std::make_unique<Program>(backend);
  EXPECT_THROW(program->Run(), PaintingBegan);
  // The pause takes two readings, 1.5 seconds apart, and the third, 45000.5, is the seed; 99.0
  // must stay unread.
  EXPECT_EQ(backend.ClockReadingsTaken(), 3);
  EXPECT_EQ(program->services.random.State(), 0xB9F500u);
  EXPECT_EQ(program->services.random.Draws(), 0u);
  EXPECT_EQ(TextOnRow(program->services.display, 1), "Palaukite...");
  EXPECT_EQ(TextOnRow(program->services.display, 2), "");
  EXPECT_EQ(program->services.display.TextRow(), 2);
}

TEST(MainSequence, AnimationStartsWithTheCraterAndBothSwitchesOff) {
  HeadlessScript script = WithKeys({KeyString::Character('t'), KeyString::Character('t')}, {1.0f, 3.0f, 5.0f});
  script.stopAfterCycle = 0;
  HeadlessRun run(std::move(script));
  EXPECT_THROW(run.program->Run(), RunStopped);
  const EruptionSettings& settings = run.program->settings;
  EXPECT_EQ(settings.craterX, 190.0f);
  EXPECT_EQ(settings.craterY, 230.0f);
  EXPECT_FALSE(settings.fireSwitch);
  EXPECT_FALSE(settings.smokeSwitch);
}

namespace {

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(HeadlessRunner, SameArgumentsGiveByteIdenticalDumps) {
  const std::string base = ::testing::TempDir() + "ugnikalnis-dump-";
  for (const char* run : {"a", "b"}) {
    const std::string command = std::string(HEADLESS_RUNNER) + " --clock 45000.5 --keys \"t n\" --cycles 3 --dump " +
                                base + run + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The fixed size also keeps two missing or empty files, which read as empty vectors, from
  // passing as identical.
  const std::vector<char> first = ReadFile(base + "a");
  EXPECT_EQ(first.size(), 307248u);
  EXPECT_TRUE(first == ReadFile(base + "b"));
  std::remove((base + "a").c_str());
  std::remove((base + "b").c_str());
}
