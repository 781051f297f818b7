#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/web/ClockParameter.h"

TEST(ClockParameter, TheWholeValueMustBeAReadingWithinTheLength) {
  const std::string zeros25(25, '0');
  const std::vector<std::pair<std::string, std::optional<float>>> cases = {
      {"45000.5", 45000.5f},
      {"0", 0.0f},
      {".5", 0.5f},
      {"86399.99", 86399.99f},
      {std::string(30 - 5, '0') + "45000", 45000.0f},  // exactly the longest allowed
      {std::string(31 - 5, '0') + "45000", std::nullopt},
      {zeros25 + "45000\xc3\xa9", std::nullopt},  // once cut to 45000 and read
      {zeros25 + "45000\xc3", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"86400", std::nullopt},
      {"86399.999999", std::nullopt},  // 86400 as a single
      {"-1", std::nullopt},
      {"1e3", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
  };
  for (const auto& [value, reading] : cases) EXPECT_EQ(ClockFromParameter(value), reading) << value;
}

// A shared link's value reads back as the very reading, in as few decimals as that takes.
TEST(ClockParameter, TheValueForAReadingReadsBackAsIt) {
  const std::vector<std::pair<float, std::string>> cases = {
      {45000.5f, "45000.5"},
      {3725.25f, "3725.25"},
      {0.0f, "0"},
      {45000.53f, "45000.53"},  // 45000.53125 as a single: two decimals are enough
      {86399.99f, "86399.99"},
      {0.01f, "0.01"},
      {SecondsFromTimeOfDay(23, 59, 59, 99), "86399.99"},
      {SecondsFromTimeOfDay(12, 30, 1, 7), "45001.07"},
  };
  for (const auto& [reading, text] : cases) {
    EXPECT_EQ(ClockReadingText(reading), text) << reading;
    EXPECT_EQ(ClockFromParameter(ClockReadingText(reading)), reading) << reading;
  }
}
