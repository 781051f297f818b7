// The web page's program: the picture on the page's canvas until it ends.
#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/web/WebBackend.h"

// The page's `clock` query parameter into `buffer`: its length, or -1 when there is none.
EM_JS(int, ugnikalnis_clock_parameter, (char* buffer, int size), {
  var value = new URLSearchParams(window.location.search).get("clock");
  if (value === null) return -1;
  return stringToUTF8(value, buffer, size);
});

namespace {

// A test fixes the seed reading with ?clock=S (seconds since midnight, digits and at most
// one point), as the headless runner's --clock does. Anything else leaves the real clock.
std::optional<float> ClockOverride() {
  std::array<char, 32> buffer{};
  const int length = ugnikalnis_clock_parameter(buffer.data(), static_cast<int>(buffer.size()));
  if (length <= 0 || length >= static_cast<int>(buffer.size()) - 1) return std::nullopt;
  return ParseClockReading(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
}

}  // namespace

int main() {
  // Both live on the heap: the screen's copies are too large for the web stack.
  auto backend = std::make_unique<WebBackend>(ClockOverride());
  auto program = std::make_unique<Program>(*backend);
  program->Run();
  backend->ShowEnded();
  return 0;
}
