// A polled row, written at once where nothing can happen between its writes, leaves the
// services exactly as its writes and polls made one by one: pixels, work, paces, the poll
// count, the key that ends it, and whether the next poll counts as waiting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Services.h"
#include "tests/fixtures/CountingBackend.h"

namespace {

// One key typed just before poll `poll` (none for NEVER_AGAIN).
std::vector<KeyAtPoll> KeyJustBefore(std::uint64_t poll) {
  if (poll == NEVER_AGAIN) return {};
  return {{poll, KeyString::Character(static_cast<std::uint8_t>('a' + poll % 26))}};
}

// The row's writes and polls one by one, as the filter describes them.
KeyString OneByOne(Services& services, const PolledRow& row, const std::vector<std::int16_t>& values) {
  int x = row.x;
  for (const std::int16_t colour : values) {
    if (row.poll == KeyPollPoint::BEFORE_WRITE) {
      if (const KeyString key = services.keyboard.PollKey(); !key.Empty()) return key;
    }
    services.display.SetPixel(static_cast<std::int16_t>(x), row.y, colour);
    if (row.pairs) services.display.SetPixel(static_cast<std::int16_t>(x + 1), row.y, colour);
    if (row.poll == KeyPollPoint::AFTER_WRITE) {
      if (const KeyString key = services.keyboard.PollKey(); !key.Empty()) return key;
    }
    x += row.step;
  }
  return {};
}

}  // namespace

TEST(PolledRow, WrittenAtOnceOrOneByOneTheServicesEndTheSame) {
  struct Shape {
    const char* name;
    int x;
    int step;
    bool pairs;
  };
  // The last value off the screen, whose writes draw nothing; pairs whose second pixel is off.
  const Shape shapes[] = {{"singles", 620, 1, false}, {"pairs", 619, 2, true}, {"single pixels", 625, 1, false}};
  std::vector<std::int16_t> values;
  for (std::int16_t i = 0; i < 21; ++i) values.push_back(static_cast<std::int16_t>(i * 7 % 40 - 4));
  for (const Shape& shape : shapes) {
    for (const KeyPollPoint poll : {KeyPollPoint::BEFORE_WRITE, KeyPollPoint::AFTER_WRITE}) {
      for (const std::uint64_t paceEvery : {std::uint64_t{1}, std::uint64_t{9}, NEVER_AGAIN}) {
        for (const std::optional<std::uint64_t> keyAt : {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{1},
                                                         std::optional<std::uint64_t>{2}, std::optional<std::uint64_t>{21},
                                                         std::optional<std::uint64_t>{22}}) {
          // After a poll with nothing drawn since, the row's first poll may count as waiting.
          for (const bool polledJustBefore : {false, true}) {
            const PolledRow row = {.x = shape.x, .y = 7, .step = shape.step, .pairs = shape.pairs, .poll = poll};
            const std::string name = std::string(shape.name) + (poll == KeyPollPoint::BEFORE_WRITE ? ", before" : ", after") +
                                     ", pace every " + std::to_string(paceEvery) + ", key at " +
                                     (keyAt ? std::to_string(*keyAt) : "none") + (polledJustBefore ? ", polled" : "");
            CountingBackend modelBackend, rowBackend;
            modelBackend.paceEvery = rowBackend.paceEvery = paceEvery;
            Services model(modelBackend), written(rowBackend);
            const std::vector<KeyAtPoll> script = KeyJustBefore(keyAt.value_or(NEVER_AGAIN));
            for (Services* services : {&model, &written}) {
              services->display.SetPixel(std::int16_t{0}, std::int16_t{0}, std::int16_t{3});
              if (polledJustBefore) {
                services->keyboard.PollKey();
                services->keyboard.PollKey();
              }
            }
            model.keyboard.Queue().ScriptPolls(script);
            written.keyboard.Queue().ScriptPolls(script);
            const KeyString modelKey = OneByOne(model, row, values);
            const KeyString rowKey = written.display.WriteRowPolling(written.keyboard, row, values);
            EXPECT_EQ(rowKey, modelKey) << name;
            EXPECT_EQ(written.display.Pixels(), model.display.Pixels()) << name;
            EXPECT_EQ(written.activity.Work(), model.activity.Work()) << name;
            EXPECT_EQ(rowBackend.paces, modelBackend.paces) << name;
            EXPECT_EQ(written.keyboard.Queue().PollsCounted(), model.keyboard.Queue().PollsCounted()) << name;
            // The next polls count as waiting exactly when they would after the one-by-one row.
            for (Services* services : {&model, &written}) {
              services->keyboard.PollKey();
              services->keyboard.PollKey();
            }
            EXPECT_EQ(rowBackend.idles, modelBackend.idles) << name;
          }
        }
      }
    }
  }
}

TEST(PolledRow, AScriptedKeyForTheRowsLastPollOrLaterKeepsTheRowWholeUpToIt) {
  // The queue takes polls as made only when its script has no key for any of them.
  CountingBackend backend;
  backend.paceEvery = NEVER_AGAIN;
  Services services(backend);
  const std::vector<KeyAtPoll> script = KeyJustBefore(5);
  services.keyboard.Queue().ScriptPolls(script);
  EXPECT_TRUE(services.keyboard.Queue().TakeEmptyPolls(4));
  EXPECT_FALSE(services.keyboard.Queue().TakeEmptyPolls(1));
  EXPECT_EQ(services.keyboard.Queue().PollsCounted(), 4u);
  EXPECT_EQ(services.keyboard.PollKey(), KeyString::Character('a' + 5));
  EXPECT_TRUE(services.keyboard.Queue().TakeEmptyPolls(1000));
  services.keyboard.Queue().Push(KeyString::Character('z'));
  EXPECT_FALSE(services.keyboard.Queue().TakeEmptyPolls(1)) << "a key waits";
}
