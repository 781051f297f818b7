#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "platform/web/DomKeys.h"

// The page's side (web/page.mjs): it fits the canvas, filters the keys (typed or tapped)
// into a small queue that the program's pacing points empty, and shows each state.
EM_JS(void, ugnikalnis_attach_page, (), {
  Module.ugnikalnisImage = Module.ugnikalnisPicture.createImageData(640, 480);
  window.ugnikalnisCycles = 0;
  window.ugnikalnisSleptSeconds = 0;
  Module.ugnikalnisShowState("questions");
});

EM_JS(int, ugnikalnis_next_key, (char* buffer, int size), {
  var keys = Module.ugnikalnisKeys;
  if (!keys || keys.length === 0) return -1;
  return stringToUTF8(keys.shift(), buffer, size);
});

EM_JS(void, ugnikalnis_present, (const void* rgba, int bytes), {
  var image = Module.ugnikalnisImage;
  image.data.set(HEAPU8.subarray(rgba, rgba + bytes));
  Module.ugnikalnisPicture.putImageData(image, 0, 0);
  Module.ugnikalnisShowPicture();
});

EM_JS(void, ugnikalnis_local_time, (int* parts), {
  var now = new Date();
  HEAP32[parts >> 2] = now.getHours();
  HEAP32[(parts >> 2) + 1] = now.getMinutes();
  HEAP32[(parts >> 2) + 2] = now.getSeconds();
  HEAP32[(parts >> 2) + 3] = Math.floor(now.getMilliseconds() / 10);
});

EM_JS(void, ugnikalnis_set_state, (const char* state), {
  Module.ugnikalnisShowState(UTF8ToString(state));
});

// What the canvas shows as the eruption is about to start, kept for a test to compare
// with the headless runner at the same moment.
EM_JS(void, ugnikalnis_eruption_ready, (), {
  window.ugnikalnisEruptionReady = Module.ugnikalnisPicture.getImageData(0, 0, 640, 480);
  Module.ugnikalnisShowState("eruption");
});

// The cycles shown so far, and how long the program has slept: what it did not sleep it
// spent working, which tells how much of the machine the eruption takes.
EM_JS(void, ugnikalnis_cycle_shown, (double cycle, double sleptSeconds), {
  window.ugnikalnisCycles = cycle;
  window.ugnikalnisSleptSeconds = sleptSeconds;
  window.ugnikalnisCycleShownAt = performance.now() / 1000;
});

EM_JS(void, ugnikalnis_show_ended, (), {
  Module.ugnikalnisShowState("ended");
});

EM_JS(int, ugnikalnis_page_hidden, (), {
  return document.hidden ? 1 : 0;
});

// Suspends the program, doing nothing at all, until the page is seen again.
EM_ASYNC_JS(void, ugnikalnis_wait_until_shown, (), {
  await new Promise(function(resolve) {
    function shown() {
      if (document.hidden) return;
      document.removeEventListener("visibilitychange", shown);
      resolve();
    }
    document.addEventListener("visibilitychange", shown);
    shown();
  });
});

namespace {

double Now() { return emscripten_get_now() / 1000.0; }

constexpr double SHORT_PAUSE_SECONDS = 0.5;

}  // namespace

WebBackend::WebBackend(std::optional<float> seedReading) {
  if (seedReading) {
    const std::array<float, 3> readings = ClockReadingsBeforeSeed(*seedReading);
    fixedClock_.emplace(std::vector<float>(readings.begin(), readings.end()));
  }
}

void WebBackend::Attach(const Display& display, KeyQueue& keys) {
  display_ = &display;
  keys_ = &keys;
  ugnikalnis_attach_page();
  lastSleep_ = Now();
}

void WebBackend::DeliverKeys() {
  std::array<char, 64> name{};
  int length = 0;
  while ((length = ugnikalnis_next_key(name.data(), static_cast<int>(name.size()))) >= 0) {
    // The page passes on no key typed with Ctrl, Alt or Meta: those are the browser's.
    const std::string_view key(name.data(), static_cast<std::size_t>(length));
    keys_->Push(KeyFromDomKey(key, false));
  }
}

void WebBackend::Present() {
  if (display_->Work() == presentedWork_) return;
  presentedWork_ = display_->Work();
  std::array<std::uint32_t, PALETTE_SIZE> colours{};
  const Palette& palette = display_->CurrentPalette();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The canvas takes red, green, blue, alpha bytes in memory order.
    colours[i] = std::uint32_t{EightBitComponent(palette[i].red)} |
                 std::uint32_t{EightBitComponent(palette[i].green)} << 8 |
                 std::uint32_t{EightBitComponent(palette[i].blue)} << 16 | 0xFF000000u;
  }
  const PixelGrid& pixels = display_->Pixels();
  std::transform(pixels.begin(), pixels.end(), rgba_.begin(),
                 [&colours](std::uint8_t attribute) { return colours[attribute & 0x0F]; });
  ugnikalnis_present(rgba_.data(), static_cast<int>(rgba_.size() * sizeof(rgba_[0])));
}

void WebBackend::SleepUntil(double until) {
  const double start = Now();
  const double milliseconds = std::max(0.0, (until - start) * 1000.0);
  emscripten_sleep(static_cast<unsigned>(std::ceil(milliseconds)));
  // A hidden page rests outside the painting (whose schedule would only race to catch up
  // afterwards): the eruption and the waits for a key stop where they are. The eruption's
  // pacing starts its schedule anew from the late cycle, so there is no burst on return.
  if (!painting_.Painting() && ugnikalnis_page_hidden() != 0) ugnikalnis_wait_until_shown();
  lastSleep_ = Now();
  sleptSeconds_ += lastSleep_ - start;
}

std::uint64_t WebBackend::Pace() {
  DeliverKeys();
  // Between cycles of the eruption the cycle's own hooks present and pace.
  if (erupting_) return NEVER_AGAIN;
  const double now = Now();
  const PaceDecision decision = painting_.OnWork(display_->Work(), now);
  if (decision.sleepUntil > now) {
    SleepUntil(decision.sleepUntil);
    Present();
  } else if (now - lastSleep_ >= DEFAULT_REFRESH_SECONDS) {
    // Behind the schedule: keep showing the picture as it grows.
    Present();
    SleepUntil(now);
  }
  return decision.nextCallIn;
}

void WebBackend::IdleForKey() {
  DeliverKeys();
  Present();
  if (!keys_->Empty()) return;
  SleepUntil(Now() + DEFAULT_REFRESH_SECONDS);
  DeliverKeys();
}

float WebBackend::SecondsSinceMidnight(bool waiting) {
  if (waiting) {
    // The pause watches the clock: let the browser breathe between readings.
    DeliverKeys();
    Present();
    SleepUntil(Now() + DEFAULT_REFRESH_SECONDS / 4);
  }
  if (fixedClock_) {
    // Past its readings a fixed clock has nothing to say, and the run ends (FixedClock).
    if (const std::optional<float> reading = fixedClock_->NextReading()) return *reading;
    EndProgram();
  }
  std::array<int, 4> parts{};
  ugnikalnis_local_time(parts.data());
  return SecondsFromTimeOfDay(parts[0], parts[1], parts[2], parts[3]);
}

void WebBackend::ShortPause() {
  Present();
  SleepUntil(Now() + SHORT_PAUSE_SECONDS);
}

void WebBackend::PaintingStepBegins(const StepPlan& step) {
  if (!painting_.Painting()) ugnikalnis_set_state("painting");
  DeliverKeys();
  Present();
  const double now = Now();
  const double hold = painting_.StepBegins(step, now, display_->Work());
  if (hold > now) SleepUntil(hold);
}

void WebBackend::EruptionReady() {
  Present();
  const double now = Now();
  const double hold = painting_.PaintingEnds(now);
  if (hold > now) SleepUntil(hold);
  ugnikalnis_eruption_ready();
  erupting_ = true;
  eruption_.Start(Now());
}

void WebBackend::BeforeCycleKeyRead(std::uint64_t /*cycle*/) { DeliverKeys(); }

void WebBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  SleepUntil(eruption_.CycleDone(cycle, Now()));
  Present();
  ugnikalnis_cycle_shown(static_cast<double>(cycle), sleptSeconds_);
}

void WebBackend::ShowEnded() { ugnikalnis_show_ended(); }
