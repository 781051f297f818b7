// Keys typed at a given key poll: the count starts after the second answer and runs
// through the painting into the eruption; waiting for a key is not a poll.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tests/fixtures/TestSupport.h"

namespace {

constexpr float SEED_READING = 45000.5f;

// The painting steps in the order the main sequence runs them.
enum Step { GROUND, VOLCANO, HINT_AND_SMOOTHING, CALM_PALETTE, STARS, MOON };

// Remembers the poll count at the start of each painting step and of the eruption.
class StepWatch : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void PaintingStepBegins(const StepPlan& step) override {
    HeadlessBackend::PaintingStepBegins(step);
    pollsBefore.push_back(KeyPollsAfterAnswers());
  }
  void EruptionReady() override {
    pollsBeforeEruption = KeyPollsAfterAnswers();
    HeadlessBackend::EruptionReady();
  }
  int LastStep() const { return static_cast<int>(pollsBefore.size()) - 1; }

  std::vector<std::uint64_t> pollsBefore;  // by Step
  std::optional<std::uint64_t> pollsBeforeEruption;
};

HeadlessScript Script(const char* answers, std::vector<std::pair<std::uint64_t, KeyString>> pollKeys,
                      std::optional<std::uint64_t> stopAfterCycle = std::nullopt) {
  HeadlessScript script;
  for (const char* key = answers; *key != 0; ++key) script.startKeys.push_back(KeyString::Character(*key));
  const auto readings = ClockReadingsBeforeSeed(SEED_READING);
  script.clockReadings.assign(readings.begin(), readings.end());
  script.pollKeys = std::move(pollKeys);
  script.stopAfterCycle = stopAfterCycle;
  return script;
}

struct PolledRun {
  explicit PolledRun(HeadlessScript script) : backend(std::move(script)), program(std::make_unique<Program>(backend)) {}
  // Runs to the end; false when the backend stopped the run instead.
  bool RunToEnd() {
    try {
      program->Run();
      return true;
    } catch (const RunStopped&) {
      return false;
    }
  }
  StepWatch backend;
  std::unique_ptr<Program> program;
};

// The polls of the painting of 45000.5, step by step.
constexpr std::uint64_t GROUND_POLLS = 159858;
constexpr std::uint64_t VOLCANO_POLLS = 3600;
constexpr std::uint64_t HINT_POLLS = 42402;
constexpr std::uint64_t SOFT_MOON_POLLS = 5043;
constexpr std::uint64_t PAINTING_POLLS = GROUND_POLLS + VOLCANO_POLLS + HINT_POLLS;

}  // namespace

TEST(PollKeys, ThePaintingPollsAsOftenAsEachStepSmoothsOrDraws) {
  for (const char* answers : {"tn", "nn"}) {
    SCOPED_TRACE(answers);
    const bool softMoon = answers[0] == 'n';
    PolledRun run(Script(answers, {}, 0));
    EXPECT_FALSE(run.RunToEnd());
    const auto& before = run.backend.pollsBefore;
    ASSERT_EQ(before.size(), MOON + 1u);
    EXPECT_EQ(before[GROUND], 0u) << "the answers' polls are not counted";
    EXPECT_EQ(before[VOLCANO], GROUND_POLLS);
    EXPECT_EQ(before[HINT_AND_SMOOTHING], GROUND_POLLS + VOLCANO_POLLS);
    EXPECT_EQ(before[CALM_PALETTE], PAINTING_POLLS);
    EXPECT_EQ(before[STARS], PAINTING_POLLS);
    EXPECT_EQ(before[MOON], PAINTING_POLLS);
    EXPECT_EQ(run.backend.pollsBeforeEruption, PAINTING_POLLS + (softMoon ? SOFT_MOON_POLLS : 0));
  }
}

TEST(PollKeys, AKeyAtTheFirstOrLastPollOfAStepEndsThatStepAtThatPoll) {
  struct Case {
    const char* answers;
    std::uint64_t poll;
    Step step;
  };
  const std::vector<Case> cases = {
      {"tn", 1, GROUND},
      {"tn", GROUND_POLLS, GROUND},
      {"tn", GROUND_POLLS + 1, VOLCANO},
      {"tn", GROUND_POLLS + VOLCANO_POLLS, VOLCANO},
      {"tn", GROUND_POLLS + VOLCANO_POLLS + 1, HINT_AND_SMOOTHING},
      {"tn", PAINTING_POLLS, HINT_AND_SMOOTHING},
      {"nn", PAINTING_POLLS + 1, MOON},
      {"nn", PAINTING_POLLS + SOFT_MOON_POLLS, MOON},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.answers) + " poll " + std::to_string(test.poll));
    PolledRun run(Script(test.answers, {{test.poll, KeyString::Character('q')}}));
    EXPECT_TRUE(run.RunToEnd());
    EXPECT_EQ(run.backend.LastStep(), test.step);
    EXPECT_EQ(run.backend.KeyPollsAfterAnswers(), test.poll) << "the key is read by the poll it was typed at";
    EXPECT_FALSE(run.backend.pollsBeforeEruption.has_value());
  }
}

TEST(PollKeys, InTheEruptionAPollIsACycleKeyRead) {
  // Esc at the fifth eruption poll ends the fifth cycle.
  PolledRun escape(Script("tn", {{PAINTING_POLLS + 5, KeyString::Character(27)}}));
  EXPECT_TRUE(escape.RunToEnd());
  EXPECT_EQ(escape.program->eruption.cyclesRun, 5u);
  EXPECT_EQ(escape.backend.KeyPollsAfterAnswers(), PAINTING_POLLS + 5);

  // The same toggles by poll and by cycle give the same picture; two keys for one poll
  // are read by it and the next, in the order given.
  HeadlessScript byCycle = Script("tt", {}, 40);
  byCycle.cycleKeys = {{3, KeyString::Character('z')}, {9, KeyString::Character('x')}, {10, KeyString::Character('z')}};
  PolledRun cycles(std::move(byCycle));
  PolledRun polls(Script("tt",
                          {{PAINTING_POLLS + 9, KeyString::Character('x')},
                           {PAINTING_POLLS + 3, KeyString::Character('z')},
                           {PAINTING_POLLS + 9, KeyString::Character('z')}},
                          40));
  EXPECT_FALSE(cycles.RunToEnd());
  EXPECT_FALSE(polls.RunToEnd());
  EXPECT_EQ(polls.program->eruption.cyclesRun, 40u);
  EXPECT_TRUE(polls.program->services.display.Pixels() == cycles.program->services.display.Pixels());
  EXPECT_TRUE(polls.program->services.display.CurrentPalette() == cycles.program->services.display.CurrentPalette());
  EXPECT_EQ(polls.program->services.random.Draws(), cycles.program->services.random.Draws());
}

TEST(PollKeys, WaitingForAKeyIsNotAPoll) {
  // After ? the credit waits for its key: the poll after it never comes.
  PolledRun run(Script("tt", {{PAINTING_POLLS + 2, KeyString::Character('?')},
                               {PAINTING_POLLS + 3, KeyString::Character('q')}}));
  EXPECT_FALSE(run.RunToEnd());
  EXPECT_EQ(run.backend.KeyPollsAfterAnswers(), PAINTING_POLLS + 2);
  EXPECT_TRUE(run.backend.PollKeysPending());
}

TEST(PollKeys, ARunWithoutAStopCycleLastsWhileAPollKeyIsToCome) {
  // Esc at the 40th eruption poll ends the run there: the key still to come kept it going.
  PolledRun escape(Script("tt", {{PAINTING_POLLS + 40, KeyString::Character(27)}}));
  EXPECT_TRUE(escape.RunToEnd());
  EXPECT_EQ(escape.program->eruption.cyclesRun, 40u);
  // Once the last poll key (an x, which ends nothing) is typed and read, nothing could end it.
  PolledRun endless(Script("tt", {{PAINTING_POLLS + 5, KeyString::Character('x')}}));
  try {
    endless.program->Run();
    ADD_FAILURE() << "the run ended by itself";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.reason, StopReason::NeverEnds);
  }
  EXPECT_EQ(endless.program->eruption.cyclesRun, 5u);
  EXPECT_FALSE(endless.backend.PollKeysPending());
}
