// The web page's ?clock= parser against a model of its rule, and against the runner's
// --clock: the same text gives the same reading in both (within the page's length), and
// every reading a run starts from lies within the day.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "platform/Clock.h"
#include "platform/web/ClockParameter.h"
#include "tools/runner/RunnerArguments.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& value) {
  std::fprintf(stderr, "clock fuzz: %s for '%s'\n", what, ShownArgument(value).c_str());
  std::abort();
}

// Digits with at most one point, at least one digit.
bool ModelIsDecimal(const std::string& value) {
  return value.find_first_not_of("0123456789.") == std::string::npos &&
         std::count(value.begin(), value.end(), '.') <= 1 && value.find_first_of("0123456789") != std::string::npos;
}

// The whole seconds before the point, exactly, or nothing when they reach a day.
std::optional<long> ModelWholeSeconds(const std::string& value) {
  long whole = 0;
  for (const char c : value) {
    if (c == '.') break;
    whole = whole * 10 + (c - '0');
    if (whole >= 86400) return std::nullopt;
  }
  return whole;
}

std::optional<float> ModelReading(const std::string& value) {
  if (!ModelIsDecimal(value) || !ModelWholeSeconds(value)) return std::nullopt;
  // Below a day as written, but the single may still round up to 86400.
  const float single = std::strtof(value.c_str(), nullptr);
  if (!(single < 86400.0f)) return std::nullopt;
  return single;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const std::optional<float> page = ClockFromParameter(value);
  const std::optional<float> model = value.size() <= CLOCK_PARAMETER_MAX_BYTES ? ModelReading(value) : std::nullopt;
  if (page.has_value() != model.has_value())
    Fail(page ? "the page took a value the rule refuses" : "the page refused a reading", value);
  if (page && *page != *model) Fail("the page read a different value", value);

  const auto runner = ParseRunnerArguments({"--clock", value});
  const auto* options = std::get_if<RunnerOptions>(&runner);
  if (value.size() <= CLOCK_PARAMETER_MAX_BYTES && (options != nullptr) != page.has_value()) {
    Fail("the page and the runner disagree on a value", value);
  }
  if (options && page && options->clock != *page) Fail("the page and the runner read different values", value);

  if (page) {
    for (const float reading : ClockReadingsBeforeSeed(*page)) {
      if (!(reading >= 0.0f && reading < 86400.0f)) Fail("a reading before the seed leaves the day", value);
    }
  }
  return 0;
}
