// The web page's program: the picture on the page's canvas until it ends.
#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Program.h"
#include "platform/web/ClockParameter.h"
#include "platform/web/WebBackend.h"

// The page's `clock` query parameter: up to `size` - 1 bytes of it into `buffer`, and the
// length of the whole value in UTF-8 (which may be more), or -1 when there is none.
EM_JS(int, ugnikalnis_clock_parameter, (char* buffer, int size), {
  var value = new URLSearchParams(window.location.search).get("clock");
  if (value === null) return -1;
  stringToUTF8(value, buffer, size);
  return lengthBytesUTF8(value);
});

// A `clock` parameter was given that is no reading: the page tells the visitor, who
// asked for one landscape and gets tonight's.
EM_JS(void, ugnikalnis_clock_refused, (), {
  Module.ugnikalnisClockRefused();
});

namespace {

std::optional<float> ClockOverride() {
  std::array<char, CLOCK_PARAMETER_MAX_BYTES + 1> buffer{};
  const int length = ugnikalnis_clock_parameter(buffer.data(), static_cast<int>(buffer.size()));
  if (length < 0) return std::nullopt;
  // The rule is about the whole value: one cut to fit the buffer is refused, not read.
  std::optional<float> reading;
  if (static_cast<std::size_t>(length) <= CLOCK_PARAMETER_MAX_BYTES) {
    reading = ClockFromParameter(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
  }
  if (!reading) ugnikalnis_clock_refused();
  return reading;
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
