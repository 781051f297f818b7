/*
 * Exercises the services a Program runs on: random numbers, clocks, the key queue with its
 * keyboard, and the fatal-error screen. Random sources and fixed clocks keep state, so the checks
 * depend on the order of calls: a draw moves the random state on, and a fixed clock hands out its
 * readings once and then nothing. Keys enter through the queue and leave whole, by PollKey and
 * PopKey, or a byte at a time, by WaitKey and PopByte. Where a headless run would wait for a key
 * that cannot come, RunStopped ends it, and the tests catch it to see the reason.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/TestSupport.h"

namespace {

constexpr std::uint8_t RIGHT_ARROW = 77;

}  // namespace

TEST(RandomSource, InitialStateGivesTheKnownValues) {
  RandomSource random;
  EXPECT_EQ(random.State(), RANDOM_INITIAL_STATE);
  EXPECT_FLOAT_EQ(random.Next(), 0.7055475f);
  EXPECT_FLOAT_EQ(random.Next(), 0.5334240f);
  EXPECT_FLOAT_EQ(random.Next(), 0.5795186f);
  EXPECT_EQ(random.Draws(), 3u);
}

TEST(RandomSource, ValuesAreTheStateOver2To24) {
  RandomSource random;
  for (int i = 0; i < 1000; ++i) {
    // The 32-bit product may wrap, but 2^32 is a multiple of 2^24, so the remainder is still
    // right.
    const std::uint32_t expected = (random.State() * RANDOM_MULTIPLIER + RANDOM_INCREMENT) % (1u << 24);
    const float value = random.Next();
    ASSERT_EQ(random.State(), expected);
    // A state below 2^24 fits a float's significand and dividing by a power of two loses nothing,
    // so the comparison can be exact.
    ASSERT_EQ(value, static_cast<float>(expected) / 16777216.0f);
    ASSERT_TRUE(value >= 0.0f && value < 1.0f);
  }
}

TEST(RandomSource, ABlockIsTheSameNumbersAsDrawingThemOneByOne) {
  // Sizes around the block of eight the jumps cover, from several states.
  RandomSource blocks;
  RandomSource single;
  blocks.Seed(45000.5);
  single.Seed(45000.5);
  std::array<float, 300> numbers{};
  // Neither source is seeded again between counts, so each block starts where the last one ended,
  // and a count of 0 must leave state and draws alone. No count may exceed the 300 numbers the
  // array holds.
  for (const std::size_t count : {0, 1, 7, 8, 9, 12, 16, 17, 156, 300}) {
    blocks.NextBlock(std::span(numbers).first(count));
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(numbers[i], single.Next()) << count << " numbers, " << i;
    ASSERT_EQ(blocks.State(), single.State()) << count << " numbers";
    ASSERT_EQ(blocks.Draws(), single.Draws());
  }
  for (std::uint32_t state : {0u, 0xFFFFFFu, 0x800000u, 0x123456u}) {
    blocks.SetState(state);
    single.SetState(state);
    blocks.NextBlock(std::span(numbers).first(9));
    for (std::size_t i = 0; i < 9; ++i) ASSERT_EQ(numbers[i], single.Next()) << "from " << state;
  }
}

TEST(RandomSource, SeedMixesTheHighBitsOfTheDouble) {
  RandomSource random;
  random.Seed(45000.5);
  // 0xB9F5 is 0x40E5 xor 0xF910, the two upper 16-bit words of 45000.5 as a double.
  EXPECT_EQ(random.State(), 0xB9F500u);
  EXPECT_FLOAT_EQ(random.Next(), 0.6630823f);
  random.SetState(0x1234AB);
  random.Seed(45000.5);
  // Seeding twice with the same number therefore need not give the same sequence: it also depends
  // on the state before.
  EXPECT_EQ(random.State(), 0xB9F5ABu) << "the low byte of the state is kept";
}

TEST(Clock, TimeOfDayInHundredths) {
  EXPECT_EQ(SecondsFromTimeOfDay(23, 59, 59, 99), 86399.99f);
  EXPECT_EQ(SecondsFromTimeOfDay(0, 0, 0, 0), 0.0f);
  EXPECT_EQ(SecondsFromTimeOfDay(12, 30, 0, 50), 45000.5f);
}

TEST(Clock, ReadingsBeforeAFixedSeedWrapAtMidnight) {
  // Singles just below 86400 are 1/128 apart, so this is 86399.9921875.
  const float LAST_OF_DAY = std::nextafter(86400.0f, 0.0f);
  struct Case {
    float seed;
    std::array<float, 3> readings;
  };
  // The readings are the seed less 2, the seed less 0.5 and the seed itself, with 86400 added to a
  // negative one. For 0.25 the first two are -1.75 and -0.25, which become 86398.25 and 86399.75.
  const Case cases[] = {
      {45000.5f, {44998.5f, 45000.0f, 45000.5f}},
      {2.0f, {0.0f, 1.5f, 2.0f}},
      {1.0f, {86399.0f, 0.5f, 1.0f}},
      {0.25f, {86398.25f, 86399.75f, 0.25f}},
      {0.0f, {86398.0f, 86399.5f, 0.0f}},
      // A moment before midnight that rounds to 86400 as a single reads as the day's last.
      {1.999999f, {LAST_OF_DAY, 1.499999f, 1.999999f}},
      {0.4999999f, {86398.5f, LAST_OF_DAY, 0.4999999f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockReadingsBeforeSeed(c.seed), c.readings) << c.seed;
    for (const float reading : ClockReadingsBeforeSeed(c.seed))
      EXPECT_TRUE(reading >= 0.0f && reading < 86400.0f) << c.seed;
  }
}

TEST(Clock, AFixedClockGivesEachReadingOnceAndThenNothingEvenAgain) {
  // The one rule of the runner's clock and the page's test mode: no reading repeats.
  const std::array<float, 3> page = ClockReadingsBeforeSeed(45000.5f);
  // The pair of sevens shows that a reading is used up by its place in the script, not by its
  // value: equal neighbours are both given.
  const std::vector<std::vector<float>> scripts = {{}, {100.0f}, {page.begin(), page.end()}, {7.0f, 7.0f}};
  for (const std::vector<float>& readings : scripts) {
    FixedClock clock(readings);
    for (const float reading : readings) EXPECT_EQ(clock.NextReading(), reading);
    EXPECT_EQ(clock.NextReading(), std::nullopt) << readings.size() << " readings";
    EXPECT_EQ(clock.NextReading(), std::nullopt) << readings.size() << " readings, asked again";
    // The two requests that got nothing are not counted.
    EXPECT_EQ(clock.ReadingsTaken(), readings.size());
  }
}

TEST(Clock, ParsesAReadingFixedInAdvance) {
  struct Case {
    const char* text;
    std::optional<float> reading;
  };
  // The end of the day is excluded after rounding to a single, which is why 86399.999999 is
  // refused: it becomes 86400.
  const Case cases[] = {
      {"0", 0.0f},   {"45000.5", 45000.5f}, {"12.", 12.0f}, {".5", 0.5f}, {"86399.99", 86399.99f},
      {"86400", {}}, {"86399.999999", {}},  {"", {}},       {".", {}},    {"1.2.3", {}},
      {"-1", {}},    {"1e3", {}},           {"+5", {}},     {" 5", {}},   {"5 ", {}},
      {"nan", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseClockReading(c.text), c.reading) << '"' << c.text << '"';
}

// A reading written for a file name, a title or a link: the fewest decimals that read back.
TEST(Clock, AReadingIsWrittenAsTheShortestDecimalThatReadsBack) {
  const std::vector<std::pair<float, std::string>> cases = {
      {45000.5f, "45000.5"},
      {3725.25f, "3725.25"},
      {0.0f, "0"},
      {12.25f, "12.25"},
      {45000.53f, "45000.53"},  // 45000.53125 as a single: two decimals are enough
      {86399.99f, "86399.99"},
      {0.01f, "0.01"},
      {SecondsFromTimeOfDay(23, 59, 59, 99), "86399.99"},
      {SecondsFromTimeOfDay(12, 30, 1, 7), "45001.07"},
  };
  for (const auto& [reading, text] : cases) EXPECT_EQ(ClockReadingText(reading), text) << reading;
  // Every reading the real clock gives, across a day, comes back through --clock.
  for (int hundredths = 0; hundredths < 8'640'000; hundredths += 9973) {
    // Splits a count of hundredths into time of day: 9973 is 0 h, 1 min, 39 s and 73 hundredths.
    // The stride has no factor in common with 60 or 100, so every field varies along the way.
    const float reading = SecondsFromTimeOfDay(hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60,
                                               hundredths % 100);
    const auto parsed = ParseClockReading(ClockReadingText(reading));
    ASSERT_TRUE(parsed) << ClockReadingText(reading);
    EXPECT_EQ(*parsed, reading) << ClockReadingText(reading);
  }
}

TEST(Clock, AFixedSeedClockGivesTheRunnersReadingsOnceTheRealSecondHasPassed) {
  FixedSeedClock clock(45000.5f);
  EXPECT_EQ(clock.SecondsUntilNextReading(100.0), 0.0);
  EXPECT_EQ(clock.NextReading(100.0), 44998.5f);  // the pause's first reading
  // The next one waits for the pause's real second, from wherever the caller is.
  EXPECT_NEAR(clock.SecondsUntilNextReading(100.25), 0.76, 1e-9);
  EXPECT_NEAR(clock.SecondsUntilNextReading(101.0), 0.01, 1e-9);
  EXPECT_NEAR(clock.SecondsUntilNextReading(101.01), 0.0, 1e-9);
  // A late caller gets zero, never a negative wait. Asking takes no reading, so the second one is
  // still there for the next call.
  EXPECT_EQ(clock.SecondsUntilNextReading(500.0), 0.0);
  EXPECT_EQ(clock.NextReading(101.01), 45000.0f);  // the pause's last
  EXPECT_EQ(clock.SecondsUntilNextReading(101.01), 0.0);
  EXPECT_EQ(clock.NextReading(101.02), 45000.5f);  // the seed
  // Then nothing, as from every fixed clock.
  EXPECT_EQ(clock.NextReading(102.0), std::nullopt);
  EXPECT_EQ(clock.SecondsUntilNextReading(102.0), 0.0);
  EXPECT_EQ(clock.SeedReading(), 45000.5f);
}

TEST(Keyboard, PollTakesKeysInOrderAndTwoByteKeysWhole) {
  HeadlessRun run;
  Keyboard& keyboard = run.keyboard();
  EXPECT_TRUE(keyboard.PollKey().Empty());
  keyboard.Queue().Push(KeyString::Extended(RIGHT_ARROW));
  keyboard.Queue().Push(KeyString::Character('a'));
  keyboard.Queue().Push(KeyString::Character('b'));
  const KeyString arrow = keyboard.PollKey();
  // The length is given because the leading zero byte would otherwise end the string; 0x4d is 77,
  // the arrow's code.
  EXPECT_EQ(arrow.View(), std::string("\0\x4d", 2));
  EXPECT_EQ(keyboard.PollKey().View(), "a");
  EXPECT_EQ(keyboard.PollKey().View(), "b");
  EXPECT_TRUE(keyboard.PollKey().Empty());
}

TEST(Keyboard, WaitKeyTakesOnlyTheFirstByteOfATwoByteKey) {
  HeadlessRun run;
  Keyboard& keyboard = run.keyboard();
  keyboard.Queue().Push(KeyString::Extended(RIGHT_ARROW));
  EXPECT_EQ(keyboard.WaitKey(), 0);
  // Code 77 is also the letter M, so once its zero byte is gone the arrow can't be told from a
  // typed M.
  EXPECT_EQ(keyboard.PollKey().View(), "M") << "the key code stays queued as a key of its own";
  keyboard.Queue().Push(KeyString::Extended(RIGHT_ARROW));
  EXPECT_EQ(keyboard.WaitKey(), 0);
  EXPECT_EQ(keyboard.WaitKey(), RIGHT_ARROW);
}

TEST(Keyboard, QueueHoldsCapacityKeysOfEitherLength) {
  const KeyString letter = KeyString::Character('k');
  const KeyString arrow = KeyString::Extended(72);
  struct Fill {
    const char* name;
    KeyString even;  // the keys pushed at even and odd places
    KeyString odd;
  };
  for (const Fill& fill :
       {Fill{"letters", letter, letter}, Fill{"arrows", arrow, arrow}, Fill{"mixed", letter, arrow}}) {
    KeyQueue queue;
    for (int i = 0; i < KeyQueue::CAPACITY; ++i)
      ASSERT_TRUE(queue.Push(i % 2 ? fill.odd : fill.even)) << fill.name << i;
    EXPECT_EQ(queue.Size(), KeyQueue::CAPACITY) << fill.name;
    // A full queue refuses either length and keeps its contents, as the pops below confirm.
    // Capacity counts keys, not bytes: as many arrows fit as letters.
    EXPECT_FALSE(queue.Push(letter)) << fill.name;
    EXPECT_FALSE(queue.Push(arrow)) << fill.name;
    for (int i = 0; i < KeyQueue::CAPACITY; ++i)
      ASSERT_EQ(queue.PopKey(), i % 2 ? fill.odd : fill.even) << fill.name << i;
    EXPECT_TRUE(queue.Empty()) << fill.name;
  }
}

TEST(Keyboard, FirstByteOfAnArrowTakenLeavesItsCodeAsAKey) {
  KeyQueue queue;
  for (int i = 0; i < KeyQueue::CAPACITY; ++i) queue.Push(KeyString::Extended(72));
  // Taking one byte frees no place, so the push below still fails; there is room again only after
  // PopKey removes the remaining code 72.
  EXPECT_EQ(queue.PopByte(), 0);
  EXPECT_EQ(queue.Size(), KeyQueue::CAPACITY) << "the code left behind is a key of its own";
  EXPECT_FALSE(queue.Push(KeyString::Character('x')));
  EXPECT_EQ(queue.PopKey(), KeyString::Character(72));
  EXPECT_TRUE(queue.Push(KeyString::Character('x')));
}

TEST(Keyboard, WaitKeyOnAnEmptyHeadlessQueueStopsTheRun) {
  HeadlessRun run;
  try {
    run.keyboard().WaitKey();
    // Reached only if WaitKey returns; without it a missing exception would let the test pass.
    FAIL() << "returned without a key";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.reason, StopReason::WaitKey);
  }
}

TEST(FatalError, ShowsTheMessageAndEndsAfterAFreshKey) {
  HeadlessRun run;
  Display& display = run.display();
  display.PrintLine("Palaukite...");
  run.keyboard().Queue().Push(KeyString::Character('q'));
  try {
    FatalError(run.services(), ILLEGAL_FUNCTION_CALL, "SetPaletteEntry");
  } catch (const RunStopped& stop) {
    // The q was queued before the error, so had it been kept, the wait would have taken it and
    // FatalError would not have stopped with WaitKey.
    EXPECT_EQ(stop.reason, StopReason::WaitKey) << "a key typed before the message must not end it";
  }
  EXPECT_EQ(TextOnRow(display, 1), "Palaukite...");
  EXPECT_EQ(TextOnRow(display, 2), "Illegal function call in SetPaletteEntry");
  EXPECT_EQ(TextOnRow(display, 3), "");
  EXPECT_EQ(TextOnRow(display, 4), "Hit any key to return to system");
}

namespace {

// A backend whose user presses the break key at the first clock reading, then a key.
class BreakAtClock : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  float SecondsSinceMidnight(bool) override {
    // Pushed before the throw, so that a key is waiting when the break is handled.
    keys_->Push(KeyString::Character('w'));
    throw BreakSignal{};
  }
  void ShortPause() override {}
  void IdleForKey() override {
    // The first idle is answered with a key; a later one goes to the base class first, so that a
    // program still waiting is not fed keys silently.
    if (++idles_ > 1) HeadlessBackend::IdleForKey();
    keys_->Push(KeyString::Character('k'));
  }
  int idles_ = 0;
};

}  // namespace

TEST(FatalError, BreakKeyEmptiesTheQueueShowsBreakAndEndsAfterOneKey) {
  // These two keys are queued before the run starts, ahead of the clock reading that raises the
  // break.
  BreakAtClock backend(HeadlessScript{{KeyString::Character('t'), KeyString::Character('n')}, {}, {}, {}, {}});
  auto program = std::make_unique<Program>(backend);
  program->Run();  // returns: the key typed after the message ended the program
  const Display& display = program->services.display;
  EXPECT_EQ(TextOnRow(display, 3), "*Break*");
  EXPECT_EQ(TextOnRow(display, 4), "");
  EXPECT_EQ(TextOnRow(display, 5), "Hit any key to return to system");
  EXPECT_TRUE(program->services.keyboard.Queue().Empty());
  // One idle shows that no older key, such as the w, ended the message: the queue was empty when
  // the wait began.
  EXPECT_EQ(backend.idles_, 1);
}

TEST(Keyboard, OnlyALoopOfEmptyPollsWithoutDrawingCountsAsWaiting) {
  HeadlessRun run;
  Keyboard& keyboard = run.keyboard();
  // Where one painting step ends with a poll and the next begins with one.
  EXPECT_TRUE(keyboard.PollKey().Empty());
  EXPECT_TRUE(keyboard.PollKey().Empty());
  // Drawing starts the count of empty polls anew; without it the next poll would be the third in a
  // row and would throw.
  run.display().SetPixel(std::int16_t{0}, std::int16_t{0}, std::int16_t{1});
  EXPECT_TRUE(keyboard.PollKey().Empty());
  EXPECT_TRUE(keyboard.PollKey().Empty());
  EXPECT_THROW(keyboard.PollKey(), RunStopped) << "a third empty poll in a row is a wait loop";
}
