#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "platform/ShownScreen.h"
#include "platform/web/ClockParameter.h"
#include "platform/web/DomKeys.h"

// The page's side (web/page.mjs): it fits the canvas, filters the keys (typed or tapped)
// into a small queue that the program's pacing points empty, and shows and tells each
// state in words.
// `rgba` is the picture in the program's memory, 640 x 480 pixels of red, green, blue and
// alpha bytes, kept current there for as long as the program runs (its memory never grows).
EM_JS(void, ugnikalnis_attach_page, (const void* rgba), {
  window.ugnikalnisCycles = 0;
  window.ugnikalnisSleptSeconds = 0;
  Module.ugnikalnisPictureAt(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4));
  Module.ugnikalnisShowState("questions");
});

EM_JS(int, ugnikalnis_next_key, (char* buffer, int size), {
  var keys = Module.ugnikalnisKeys;
  if (!keys || keys.length === 0) return -1;
  return stringToUTF8(keys.shift(), buffer, size);
});

// The picture changed in the area of `width` x `height` pixels at (x, y): only that area
// crosses to the canvas and is shown anew.
EM_JS(void, ugnikalnis_present, (int x, int y, int width, int height), {
  Module.ugnikalnisShowPicture(x, y, width, height);
});

// Words for what the picture shows, for the page's text and its screen-reader
// announcements: which question waits (1 or 2), a switch of the fire or the smoke, the
// credit, the clock reading of the landscape.
EM_JS(void, ugnikalnis_show_question, (int number), {
  Module.ugnikalnisShowQuestion(number);
});

EM_JS(void, ugnikalnis_show_switch, (const char* which, int on), {
  Module.ugnikalnisShowSwitch(UTF8ToString(which), on !== 0);
});

EM_JS(void, ugnikalnis_show_credit, (), {
  Module.ugnikalnisShowCredit();
});

EM_JS(void, ugnikalnis_show_reading, (const char* reading), {
  Module.ugnikalnisShowReading(UTF8ToString(reading));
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
  window.ugnikalnisEruptionReady = Module.ugnikalnisPictureCopy();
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

// Suspends the program until a key is typed or tapped, or `milliseconds` have passed.
EM_ASYNC_JS(void, ugnikalnis_wait_for_key, (int milliseconds), {
  await new Promise(function(resolve) {
    var timer = setTimeout(done, milliseconds);
    function done() {
      clearTimeout(timer);
      Module.ugnikalnisKeyArrived = null;
      resolve();
    }
    if (Module.ugnikalnisKeys.length > 0) done();
    else Module.ugnikalnisKeyArrived = done;
  });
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
// A program waiting for a key wakes when one arrives; this is only a safety net.
constexpr int KEY_WAIT_MILLISECONDS = 1000;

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
  ugnikalnis_attach_page(rgba_.data());
  lastSleep_ = Now();
}

// The program reads its keys one at a time, so the page's keys wait in the page's queue
// and move one at a time into the program's, once it is empty: a key typed in a burst
// acts in the cycle it would have with one key typed at a time.
void WebBackend::DeliverKeys() {
  std::array<char, 64> name{};
  int length = 0;
  while (keys_->Empty() && (length = ugnikalnis_next_key(name.data(), static_cast<int>(name.size()))) >= 0) {
    // The page passes on no key typed with Ctrl, Alt or Meta: those are the browser's.
    const std::string_view key(name.data(), static_cast<std::size_t>(length));
    keys_->Push(KeyFromDomKey(key));
  }
}

void WebBackend::QuestionWaits(std::optional<Question> question) {
  // Once answered, the question's words stay until the painting's replace them.
  if (question) ugnikalnis_show_question(*question == Question::RealMoon ? 1 : 2);
}

void WebBackend::Present() {
  if (display_->Work() == presentedWork_) return;
  const bool presentedBefore = presentedWork_ != NEVER_PRESENTED;
  presentedWork_ = display_->Work();
  const Palette& palette = display_->CurrentPalette();
  const PixelGrid& pixels = display_->Pixels();
  const DeviceColours device = ToDeviceColours(palette);
  std::array<std::uint32_t, PALETTE_SIZE> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The canvas takes red, green, blue, alpha bytes in memory order.
    colours[i] = std::uint32_t{RedOf(device[i])} | std::uint32_t{GreenOf(device[i])} << 8 |
                 std::uint32_t{BlueOf(device[i])} << 16 | 0xFF000000u;
  }
  const auto convert = [&](int y, RowChange columns) {
    const auto start = static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH + columns.first;
    const auto from = pixels.begin() + start;
    const auto to = from + (columns.last - columns.first + 1);
    std::transform(from, to, rgba_.begin() + start,
                   [&colours](std::uint8_t attribute) { return colours[attribute & 0x0F]; });
    std::copy(from, to, presentedPixels_.begin() + start);
  };
  // A new palette recolours every pixel; otherwise only what changed since the last
  // upload is converted and goes to the canvas, and nothing when nothing did.
  ScreenArea area = WHOLE_SCREEN;
  if (presentedBefore && palette == presentedPalette_) {
    area = ChangedAreaByRow(pixels, presentedPixels_, convert);
    if (area.Empty()) return;
  } else {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) convert(y, {0, SCREEN_WIDTH - 1});
  }
  presentedPalette_ = palette;
  ugnikalnis_present(area.firstX, area.firstY, area.Width(), area.Height());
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
  if (effectToTell_ == KeyEffect::CreditShown) {
    effectToTell_.reset();
    ugnikalnis_show_credit();
  }
  if (!keys_->Empty()) return;
  // Nothing changes on screen until a key comes: sleep until it does.
  const double start = Now();
  ugnikalnis_wait_for_key(KEY_WAIT_MILLISECONDS);
  sleptSeconds_ += Now() - start;
  SleepUntil(Now());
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
    if (const std::optional<float> reading = fixedClock_->NextReading()) {
      lastReading_ = *reading;
      return lastReading_;
    }
    EndProgram();
  }
  std::array<int, 4> parts{};
  ugnikalnis_local_time(parts.data());
  lastReading_ = SecondsFromTimeOfDay(parts[0], parts[1], parts[2], parts[3]);
  return lastReading_;
}

void WebBackend::ShortPause() {
  Present();
  SleepUntil(Now() + SHORT_PAUSE_SECONDS);
}

void WebBackend::PaintingStepBegins(const StepPlan& step) {
  if (!painting_.Painting()) {
    // The landscape grows from the last reading taken before its first step.
    ugnikalnis_show_reading(ClockReadingText(lastReading_).c_str());
    ugnikalnis_set_state("painting");
  }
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

void WebBackend::EruptionKeyActed(KeyEffect effect, bool fireOn, bool smokeOn) {
  effectToTell_ = effect;
  fireOn_ = fireOn;
  smokeOn_ = smokeOn;
}

void WebBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  if (effectToTell_ == KeyEffect::SmokeSwitched) ugnikalnis_show_switch("smoke", smokeOn_ ? 1 : 0);
  if (effectToTell_ == KeyEffect::FireSwitched) ugnikalnis_show_switch("fire", fireOn_ ? 1 : 0);
  if (effectToTell_ == KeyEffect::ColoursStay) ugnikalnis_show_switch("colours-stay", fireOn_ ? 1 : 0);
  effectToTell_.reset();
  SleepUntil(eruption_.CycleDone(cycle, Now()));
  Present();
  ugnikalnis_cycle_shown(static_cast<double>(cycle), sleptSeconds_);
}

void WebBackend::ShowEnded() { ugnikalnis_show_ended(); }
