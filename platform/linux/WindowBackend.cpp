#include "platform/linux/WindowBackend.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "platform/linux/Scaling.h"
#include "platform/linux/Signals.h"

namespace {

// The program polls while it only waits; between polls the window sleeps on its events
// this long at most, so a signal or a late text event is acted on soon enough.
constexpr double IDLE_WAIT_SECONDS = 0.1;
// The pause's clock loop reads the time this often.
constexpr double CLOCK_WATCH_SECONDS = 0.01;
// The failure screen is readable before a key may dismiss it.
constexpr double FAILURE_SCREEN_PAUSE_SECONDS = 0.5;

std::string Reason(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The largest whole factor at which the picture fits the display's usable area.
int WindowScale(int displayIndex) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0) return 1;
  return WholeScale(usable.w, usable.h);
}

}  // namespace

WindowBackend::~WindowBackend() { Close(); }

std::optional<std::string> WindowBackend::Open() {
  // The terminal's signals are ours: SDL would turn SIGINT into a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallSignalHandlers();
  // Left to itself SDL falls back to an invisible off-screen display, and the picture
  // would run unseen. Only real displays count, unless someone names a driver on purpose.
  // Without a runtime directory there can be no Wayland socket; asking would only make
  // the Wayland library print a complaint of its own.
  if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return "no display to show the picture on (no X, no Wayland, no console graphics: " +
           std::string(SDL_GetError()) + ")";
  }
  videoStarted_ = true;
  startTicks_ = SDL_GetPerformanceCounter();

  // Opened over the whole display, so that it is full screen even where no window
  // manager carries out the full-screen request (a bare X session).
  SDL_Rect desktop{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  SDL_GetDisplayBounds(0, &desktop);
  window_ = SDL_CreateWindow("Ugnikalnis", desktop.x, desktop.y, desktop.w, desktop.h,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE |
                                 SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return Reason("cannot open the window");
  // SDL's own renderer, straight to the window system. A GL renderer would pull in a
  // graphics stack larger than the whole program (and on a machine without a graphics
  // driver rasterise on the processor); the picture only needs whole-pixel copies.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    // Wayland and the console have no plain window surface: draw through their GL.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  SDL_RendererInfo info{};
  keepsShownPicture_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                       std::string_view(info.name) == "software";
  int width = 0;
  int height = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || !FitTexture(width, height)) {
    return Reason("cannot draw in the window");
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);

  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
    refreshSeconds_ = 1.0 / mode.refresh_rate;
  }
  paintingPacer_ = PaintingPacer(refreshSeconds_);
  ShowCursorForMode();
  SDL_StartTextInput();
  return std::nullopt;
}

void WindowBackend::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) SDL_Quit();
  videoStarted_ = false;
}

void WindowBackend::Attach(const Display& display, KeyQueue& keys) {
  display_ = &display;
  keys_ = &keys;
}

double WindowBackend::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  ActOnRequests();
}

void WindowBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      // The window system may have lost what was shown; show it again.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_MAXIMIZED: case SDL_WINDOWEVENT_RESTORED:
          exposed_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      switch (translator_.KeyDown(event.key.keysym, Now(), *keys_)) {
        case WindowControl::ToggleFullScreen: ToggleFullScreen(); break;
        case WindowControl::Break: ++breakRequests_; break;
        case WindowControl::None: break;
      }
      break;
    case SDL_TEXTINPUT:
      translator_.TextInput(event.text.text, *keys_);
      break;
    default:
      break;
  }
}

void WindowBackend::ActOnRequests() {
  translator_.Flush(Now(), *keys_);
  if (closeRequested_ || EndRequested()) throw ProgramEnded{};
  breakRequests_ += TakeInterruptRequests();
  if (breakRequests_ > 0) {
    --breakRequests_;
    // The failure screen must appear at once, not at the painting's pace.
    paintingPacer_.PaintingEnds(Now());
    phase_ = Phase::Unpaced;
    throw BreakSignal{};
  }
}

void WindowBackend::WaitForEvents(double seconds) {
  if (const auto deadline = translator_.TextDeadline()) seconds = std::min(seconds, *deadline - Now());
  const int milliseconds = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds)) HandleEvent(event);
  PumpEvents();
}

void WindowBackend::SleepUntil(double when) {
  PumpEvents();
  for (double now = Now(); now < when; now = Now()) WaitForEvents(when - now);
}

bool WindowBackend::Changed() const {
  return exposed_ || display_->Work() != presentedWork_ || display_->CurrentPalette() != presentedPalette_;
}

bool WindowBackend::FitTexture(int width, int height) {
  const int scale = WholeScale(width, height);
  if (texture_ && scale == scale_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  // Copies are whole-pixel and one to one, but a texture should never blur if stretched.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
  scale_ = scale;
  return texture_ != nullptr;
}

void WindowBackend::Present() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const bool refitted = width != outputWidth_ || height != outputHeight_;
  if (!FitTexture(width, height)) return;
  outputWidth_ = width;
  outputHeight_ = height;
  // A new palette recolours every pixel; a new window size or an exposed window needs
  // everything again. Otherwise only what the program drew since the last present.
  const bool whole = refitted || exposed_ || display_->CurrentPalette() != presentedPalette_;
  const ScreenArea area = whole ? WHOLE_SCREEN : ChangedArea(display_->Pixels(), presentedPixels_);
  // SDL's own renderer draws into the surface the window shows, which keeps the rest of
  // the picture; a GL renderer's frame must be drawn whole every time.
  const bool copyWhole = whole || !keepsShownPicture_;
  if (!area.Empty()) {
    const SDL_Rect source{area.firstX * scale_, area.firstY * scale_,
                          (area.lastX - area.firstX + 1) * scale_, (area.lastY - area.firstY + 1) * scale_};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &source, &locked, &pitch) == 0) {
      WriteScaled(display_->Pixels(), ToDeviceColours(display_->CurrentPalette()), scale_, area,
                  static_cast<std::uint32_t*>(locked), pitch);
      SDL_UnlockTexture(texture_);
    }
    // Centred on black; the letterbox stays black between whole presents.
    const SDL_Rect picture{(width - SCREEN_WIDTH * scale_) / 2, (height - SCREEN_HEIGHT * scale_) / 2,
                           SCREEN_WIDTH * scale_, SCREEN_HEIGHT * scale_};
    if (copyWhole) {
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    } else {
      const SDL_Rect placed{picture.x + source.x, picture.y + source.y, source.w, source.h};
      SDL_RenderCopy(renderer_, texture_, &source, &placed);
    }
    SDL_RenderPresent(renderer_);
    presentedPixels_ = display_->Pixels();
  }
  presentedWork_ = display_->Work();
  presentedPalette_ = display_->CurrentPalette();
  exposed_ = false;
  lastPresent_ = Now();
}

void WindowBackend::PresentIfDue() {
  // A little slack, so that presents paced at the refresh rate are not skipped by jitter.
  if (Changed() && Now() - lastPresent_ >= refreshSeconds_ * 0.9) Present();
}

void WindowBackend::PresentWhenChanged() {
  if (Changed()) Present();
}

void WindowBackend::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
      SDL_SetWindowPosition(window_, desktop.x, desktop.y);
      SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    const int scale = WindowScale(SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowSize(window_, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  ShowCursorForMode();
  exposed_ = true;
}

void WindowBackend::ShowCursorForMode() { SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE); }

std::uint64_t WindowBackend::Pace() {
  PumpEvents();
  if (phase_ == Phase::Eruption) return NEVER_AGAIN;
  const PaceDecision decision = paintingPacer_.OnWork(display_->Work(), Now());
  SleepUntil(decision.sleepUntil);
  PresentIfDue();
  return decision.nextCallIn;
}

void WindowBackend::IdleForKey() {
  PumpEvents();
  PresentWhenChanged();
  if (keys_->Empty()) WaitForEvents(IDLE_WAIT_SECONDS);
}

float WindowBackend::SecondsSinceMidnight(bool waiting) {
  if (waiting) {
    PresentWhenChanged();
    SleepUntil(Now() + CLOCK_WATCH_SECONDS);
  } else {
    PumpEvents();
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return SecondsFromTimeOfDay(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                              static_cast<int>(now.tv_nsec / 10'000'000));
}

void WindowBackend::ShortPause() {
  PresentWhenChanged();
  SleepUntil(Now() + FAILURE_SCREEN_PAUSE_SECONDS);
}

void WindowBackend::PaintingStepBegins(const StepPlan& step) {
  PresentWhenChanged();
  const double hold = paintingPacer_.StepBegins(step, Now(), display_->Work());
  SleepUntil(hold);
  phase_ = Phase::Painting;
}

void WindowBackend::EruptionReady() {
  PresentWhenChanged();
  SleepUntil(paintingPacer_.PaintingEnds(Now()));
  phase_ = Phase::Eruption;
  eruptionPacer_.Start(Now());
}

void WindowBackend::BeforeCycleKeyRead(std::uint64_t /*cycle*/) { PumpEvents(); }

void WindowBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  SleepUntil(eruptionPacer_.CycleDone(cycle, Now()));
  Present();
}
