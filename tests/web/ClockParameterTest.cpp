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

// A shared link's value (ClockReadingText, tested with the clock) reads back as the very
// reading through the page's parameter.
TEST(ClockParameter, TheValueForAReadingReadsBackAsIt) {
  const float readings[] = {45000.5f,
                            3725.25f,
                            0.0f,
                            45000.53f,
                            86399.99f,
                            0.01f,
                            SecondsFromTimeOfDay(23, 59, 59, 99),
                            SecondsFromTimeOfDay(12, 30, 1, 7)};
  for (const float reading : readings) {
    EXPECT_EQ(ClockFromParameter(ClockReadingText(reading)), reading) << reading;
  }
}
