#include "platform/linux/WindowBackend.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <variant>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "platform/Translation.h"
#include "platform/linux/ForeignWindow.h"
#include "platform/linux/PictureSaving.h"
#include "platform/linux/Scaling.h"
#include "platform/linux/Signals.h"
#include "platform/linux/TitleBar.h"
#include "platform/linux/VideoDrivers.h"
#include "platform/linux/WaylandPlacement.h"
#include "platform/linux/WindowIcon.h"
#include "platform/linux/WindowOutput.h"
#include "platform/linux/WindowTitle.h"
#include "platform/linux/X11Monitors.h"

namespace {

// The program polls while it only waits; between polls the window sleeps on its events
// this long at most, so a signal or a late text event is acted on soon enough.
constexpr double IDLE_WAIT_SECONDS = 0.1;
// A hidden window wakes no more often than this while it rests.
constexpr double HIDDEN_WAIT_SECONDS = 1.0;
// The pause's clock loop reads the time this often.
constexpr double CLOCK_WATCH_SECONDS = 0.01;
// The failure screen is readable before a key may dismiss it.
constexpr double FAILURE_SCREEN_PAUSE_SECONDS = 0.5;
// How long the title says a picture was saved.
constexpr double SAVED_NOTE_SECONDS = 2.0;
// How long the note beside the picture says what became of a saved picture.
constexpr double SAVE_NOTE_SECONDS = 3.0;
// A caption laid over the picture's edge goes after this, so that the picture is whole again.
constexpr double OVER_PICTURE_SECONDS = 6.0;
// The eruption's keys, as it starts.
constexpr double ERUPTION_KEYS_SECONDS = 8.0;
// F1's list of keys, unless F1 or Esc takes it away sooner.
constexpr double HELP_SECONDS = 5.0;
constexpr double ALWAYS = std::numeric_limits<double>::infinity();

// The captions' words, in the reader's language; for the window, always UTF-8.
std::string PaintingCaption() {
  return Translate("Painting the picture: any key ends the program (F11 and F12 do not)", Charset::Utf8);
}
// With the second answer no, z leaves the colours as they are: the keys say so rather
// than promise a fire.
std::string EruptionCaption(bool coloursMayChange) {
  if (!coloursMayChange) {
    return Translate("z = nothing (the colours stay), x = smoke, ? = credit, Esc = end. F1 shows the keys again.",
                     Charset::Utf8);
  }
  return Translate("z = fire, x = smoke, ? = credit, Esc = end. F1 shows the keys again.", Charset::Utf8);
}
// The credit waits for a key the picture names only in Lithuanian.
std::string CreditCaption() { return Translate("Any key ends the program", Charset::Utf8); }
// Every key, in the picture's language and in English; one paragraph a key. A
// translation keeps the picture's Lithuanian beside its own language.
std::string HelpText(bool coloursMayChange) {
  // Translators: z's line of the list below, as the second answer left it: keep the
  // Lithuanian half and put your language in place of the English half.
  const std::string fireKey = coloursMayChange
                                  ? Translate("z \u2014 ugnis \u00b7 fire", Charset::Utf8)
                                  : Translate("z \u2014 nieko, spalvos nesikei\u010dia \u00b7 nothing, the colours stay",
                                              Charset::Utf8);
  // Translators: keep the Lithuanian half of every line (the picture's language) and put
  // your language in place of the English half; keep the keys as they are. %s is z's
  // line, translated on its own.
  return TranslateFormat(
      "Klavi\u0161ai \u00b7 Keys (F1, Esc: close)\n"
      "t / n \u2014 taip / ne \u00b7 yes / no\n"
      "bet kuris klavi\u0161as pie\u0161iant \u2014 pabaiga \u00b7 any key while painting: end\n"
      "%s\n"
      "x \u2014 d\u016bmai \u00b7 smoke\n"
      "? \u2014 autoriai \u00b7 credit\n"
      "Esc \u2014 pabaiga \u00b7 end\n"
      "Ctrl+C \u2014 pertrauka \u00b7 break\n"
      "F11, Alt+Enter \u2014 visas ekranas \u00b7 full screen\n"
      "F12 \u2014 i\u0161saugoti paveiksl\u0105 \u00b7 save the picture\n"
      "F1 \u2014 \u0161i pagalba \u00b7 these keys",
      {fireKey}, Charset::Utf8);
}

// `what` is already in the reader's words; SDL's own explanation has none but English.
std::string Reason(const std::string& what) { return what + ": " + SDL_GetError(); }

// Half the picture's size: its text can still be read, and a smaller window is more
// likely a slip of the mouse than a wish.
constexpr int MINIMUM_WINDOW_WIDTH = SCREEN_WIDTH / 2;
constexpr int MINIMUM_WINDOW_HEIGHT = SCREEN_HEIGHT / 2;
// Room for a title bar and frame drawn by the program's side of a Wayland window.
constexpr int WAYLAND_FRAME_ALLOWANCE = 64;

// A window leaving full screen shows the picture at the largest whole factor that fits
// the display's usable area (and the monitor, where one display holds several), crisp;
// on a display too small for the picture, all of it scaled down.
SDL_Point WindowSize(int displayIndex, const std::optional<Rectangle>& monitor) {
  SDL_Rect usable{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  SDL_GetDisplayUsableBounds(displayIndex, &usable);
  if (monitor) {
    usable.w = std::min(usable.w, monitor->width);
    usable.h = std::min(usable.h, monitor->height);
  }
  // A Wayland compositor tells no usable area, only the output's, and the window's own
  // title bar comes on top of its size: a window as tall as the output would be cut
  // down by the compositor, and stay cut when it goes back to full screen.
  if (!DrawsThroughX11()) usable.h -= WAYLAND_FRAME_ALLOWANCE;
  const ScreenFit fit = FitScreen(usable.w, usable.h, ScaleMode::Whole);
  return {std::max(fit.width, MINIMUM_WINDOW_WIDTH), std::max(fit.height, MINIMUM_WINDOW_HEIGHT)};
}

// The display SDL counts that holds the monitor's centre (0 when unknown).
int DisplayHolding(const std::optional<Rectangle>& monitor) {
  if (!monitor) return 0;
  const SDL_Point centre{monitor->x + monitor->width / 2, monitor->y + monitor->height / 2};
  for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return index;
  }
  return 0;
}

// A window of `size` in the middle of the monitor, or of the display where the monitor
// is unknown.
SDL_Point CentredOn(const std::optional<Rectangle>& monitor, SDL_Point size) {
  if (!monitor) return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
  return {monitor->x + (monitor->width - size.x) / 2, monitor->y + (monitor->height - size.y) / 2};
}

// The program's own icon for the window manager's title bar and task switcher.
void SetIcon(SDL_Window* window) {
  const IconPixels icon = WindowIcon();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.argb), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  // Without it the window manager shows its own generic icon; nothing else suffers.
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

WindowBackend::~WindowBackend() { Close(); }

std::optional<std::string> WindowBackend::Open(Placement placement, std::uint32_t windowId) {
  // The terminal's signals are ours: SDL would turn SIGINT into a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  KeepToTheSessionBus();
  foreign_ = InForeignWindow(placement);
  // A window someone else owns, the root window or any other, is theirs again afterwards.
  clearOnClose_ = foreign_;
  InstallSignalHandlers(foreign_ ? InterruptMeans::End : InterruptMeans::Break);
  watchdog_.emplace();
  std::uint32_t foreignId = 0;
  if (foreign_) {
    // Id 0 is the root window.
    auto found = FindForeignWindow(placement == Placement::ExistingWindow ? windowId : 0);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    foreignId = std::get<std::uint32_t>(found);
    // A window id names an X window.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SDL keeps the screen saver away while it shows a window; inside the saver that
    // would fight the very daemon the picture runs for.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  } else if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    // Someone who names a driver on purpose gets it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                VideoDriverOrder(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")).c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return TranslateFormat("no display to show the picture on (no X, no Wayland, no console graphics: %s)",
                           {SDL_GetError()});
  }
  videoStarted_ = true;
  startTicks_ = SDL_GetPerformanceCounter();

  // On X the window's surface is the display server's shared memory, and only what
  // changed travels; SDL would otherwise show it through a GL texture, redrawn whole
  // every time and on a machine without a graphics driver rasterised on the processor.
  // Elsewhere that texture is the only way to show a surface.
  if (DrawsThroughX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  if (foreign_) {
    if (auto failure = TakeExistingWindow(foreignId)) return failure;
  } else if (!CreateOwnWindow(placement == Placement::FullScreen)) {
    return Reason(Translate("cannot open the window"));
  } else {
    // Destroyed from outside, the window ends the run as its close button does.
    WatchForLostWindow();
  }
  output_.emplace(window_);
  if (!output_->Surface()) return Reason(Translate("cannot draw in the window"));
  if (!foreign_ && placement == Placement::FullScreen && !fullScreen_) {
    FullScreenWherePlaced(window_, *output_);
    fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  eventWait_.Watch(window_);

  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
    refreshSeconds_ = 1.0 / mode.refresh_rate;
  }
  paintingPacer_ = PaintingPacer(refreshSeconds_);
  if (foreign_) {
    // Text input would attach an input context, and with it key events, to the window.
    SDL_StopTextInput();
    if (!ListenOnlyForChanges(window_)) return Translate("cannot watch the size of the window");
  } else {
    ShowCursorForMode();
    SDL_StartTextInput();
  }
  return std::nullopt;
}

bool WindowBackend::CreateOwnWindow(bool fullScreen) {
  fullScreen_ = fullScreen;
  // The picture opens where the person is looking: on the monitor that holds the
  // pointer. A Wayland client cannot know where the pointer is; there the compositor
  // chooses.
  const std::optional<Rectangle> monitor = DrawsThroughX11() ? MonitorOfPointer() : std::nullopt;
  if (fullScreen && PlacedBeforeFullScreen()) {
    // Made full screen once the compositor has placed it (Open).
    fullScreen_ = false;
    const SDL_Point size = WindowSize(0, std::nullopt);
    window_ = SDL_CreateWindow(PROGRAM_NAME, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  } else if (fullScreen) {
    // Opened over the whole display, so that it is full screen even where no window
    // manager carries out the full-screen request (a bare X session).
    SDL_Rect desktop{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    SDL_GetDisplayBounds(DisplayHolding(monitor), &desktop);
    window_ = SDL_CreateWindow(PROGRAM_NAME, desktop.x, desktop.y, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A display SDL counts may hold several monitors: the window then shrinks to the
    // pointer's, and SDL learns its new size from the display server as from any change.
    if (window_ && monitor) CoverMonitor(window_, *monitor);
  } else {
    const SDL_Point size = WindowSize(0, monitor);
    const SDL_Point corner = CentredOn(monitor, size);
    window_ = SDL_CreateWindow(PROGRAM_NAME, corner.x, corner.y, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  if (!window_) return false;
  SDL_SetWindowMinimumSize(window_, MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT);
  SetIcon(window_);
  return true;
}

std::optional<std::string> WindowBackend::TakeExistingWindow(std::uint32_t id) {
  WatchForLostWindow();
  // With drop events on, SDL marks the window as a drag-and-drop target, a property
  // that would stay on the owner's window after the program has gone.
  for (const Uint32 drop : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE}) {
    SDL_EventState(drop, SDL_DISABLE);
  }
  window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  if (!window_) return Reason(Translate("cannot draw in the window"));
  // Its size, icon and cursor are its owner's: no minimum size, no icon of ours.
  fullScreen_ = false;
  return std::nullopt;
}

void WindowBackend::Close() {
  if (WindowLost()) {
    // SDL's teardown would talk to the vanished window once more, after SDL has put the
    // X library's own error handler back, which ends the process with a failure. What
    // the program holds in the X server goes with its connection when it exits.
    canvas_ = nullptr;
    output_.reset();
    window_ = nullptr;
    videoStarted_ = false;
    return;
  }
  if (window_ && clearOnClose_) ClearForeignWindow(window_);
  if (canvas_) SDL_FreeSurface(canvas_);
  output_.reset();
  if (window_) SDL_DestroyWindow(window_);
  canvas_ = nullptr;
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
      // The window system may have lost what was shown, or the window has a new size.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: resized_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          exposed_ = true;
          hidden_ = false;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: hidden_ = !foreign_; break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // F12 keeps the picture; it is no key of the picture's, and held down it saves once.
      if (event.key.keysym.sym == SDLK_F12) {
        if (!event.key.repeat && !foreign_) SavePictureShown();
        break;
      }
      // F1 is the window's too. Esc while the list of keys is shown takes it away and
      // only that: a person closing the help does not mean to end the program.
      if (event.key.keysym.sym == SDLK_F1 || (event.key.keysym.sym == SDLK_ESCAPE && HelpShown())) {
        if (!event.key.repeat) {
          if (event.key.keysym.sym == SDLK_F1) {
            ToggleHelp();
          } else {
            help_.text.clear();
          }
        }
        break;
      }
      switch (translator_.KeyDown(event.key.keysym, event.key.repeat ? KeyStroke::Repeated : KeyStroke::Pressed,
                                  Now(), *keys_)) {
        case WindowControl::ToggleFullScreen: ++fullScreenRequests_; break;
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
  TellSaved();
  if (savedNoteUntil_ >= 0 && Now() >= savedNoteUntil_) {
    savedNoteUntil_ = -1;
    ShowTitle();
  }
  if (closeRequested_ || EndRequested() || WindowLost()) throw ProgramEnded{};
  // Each switch may wait on the window manager; the requests that came meanwhile are
  // carried out together, and two of them leave the window as it is.
  if (fullScreenRequests_ % 2 != 0) ToggleFullScreen();
  fullScreenRequests_ = 0;
  breakRequests_ += TakeInterruptRequests();
  if (breakRequests_ > 0) {
    --breakRequests_;
    // The failure screen must appear at once, not at the painting's pace.
    paintingPacer_.PaintingEnds(Now());
    phase_ = Phase::BeforeEruption;
    waiting_.reset();
    phaseCaption_.text.clear();
    ShowTitle();
    throw BreakSignal{};
  }
}

void WindowBackend::WaitForEvents(double seconds) {
  if (const auto deadline = translator_.TextDeadline()) seconds = std::min(seconds, *deadline - Now());
  const int milliseconds = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
  eventWait_.Wait(milliseconds);
  PumpEvents();
}

void WindowBackend::SleepUntil(double when) {
  PumpEvents();
  for (double now = Now(); now < when; now = Now()) WaitForEvents(when - now);
}

bool WindowBackend::Changed() const {
  return resized_ || exposed_ || display_->Work() != presentedWork_ ||
         display_->CurrentPalette() != presentedPalette_ || WantedCaptions() != shownCaptions_;
}

void WindowBackend::ShowCaption(TimedCaption& caption, std::string text, double besideSeconds, double overSeconds) {
  caption = {std::move(text), Now(), besideSeconds, overSeconds};
}

const ScreenFit& WindowBackend::MainFit() const {
  // Words beside the picture go with the first picture of several, on the first monitor.
  return layout_->Places().front().fit;
}

const WindowBackend::TimedCaption* WindowBackend::MainCaption(std::optional<CaptionBox>* shownBox) const {
  if (!words_.captions || foreign_ || !layout_) return nullptr;
  const double now = Now();
  for (const TimedCaption* caption : {&help_, &note_, &phaseCaption_}) {
    if (caption->text.empty()) continue;
    auto box = LayOutCaption(caption->text, CaptionSpot::Main, MainFit(), outputWidth_, outputHeight_);
    if (!box) continue;
    if (now - caption->since >= (box->overPicture ? caption->overSeconds : caption->besideSeconds)) continue;
    if (shownBox) *shownBox = std::move(box);
    return caption;
  }
  return nullptr;
}

std::vector<CaptionBox> WindowBackend::WantedCaptions() const {
  std::vector<CaptionBox> wanted;
  std::optional<CaptionBox> box;
  if (MainCaption(&box)) wanted.push_back(std::move(*box));
  if (words_.cyclesPerSecond && !cycleRate_.empty() && layout_) {
    if (auto corner = LayOutCaption(cycleRate_, CaptionSpot::Corner, MainFit(), outputWidth_, outputHeight_)) {
      wanted.push_back(std::move(*corner));
    }
  }
  return wanted;
}

bool WindowBackend::HelpShown() const { return MainCaption() == &help_; }

void WindowBackend::ToggleHelp() {
  if (HelpShown()) {
    help_.text.clear();
  } else {
    ShowCaption(help_, HelpText(coloursMayChange_), HELP_SECONDS, HELP_SECONDS);
  }
}

void WindowBackend::CountCycle() {
  if (!words_.cyclesPerSecond) return;
  const double now = Now();
  if (cyclesSince_ < 0) {
    cyclesSince_ = now;
    cyclesCounted_ = 0;
    return;
  }
  ++cyclesCounted_;
  // Measured over a second or a little more, so the figure is steady enough to read.
  if (now - cyclesSince_ < 1.0) return;
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f", cyclesCounted_ / (now - cyclesSince_));
  cycleRate_ = TranslateFormat("%s cycles/s", {rate}, Charset::Utf8);
  cyclesSince_ = now;
  cyclesCounted_ = 0;
}

bool WindowBackend::Refit(SDL_Surface* surface) {
  if (canvas_) SDL_FreeSurface(canvas_);
  canvas_ = nullptr;
  layout_.reset();
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas_) return false;
  }
  outputWidth_ = surface->w;
  outputHeight_ = surface->h;
  // A window spanning several monitors gets a picture on each; where the monitors are
  // unknown the window is all one.
  const std::optional<Rectangle> place = PlaceOnScreen(window_);
  const std::vector<Rectangle> areas = place && place->width == outputWidth_ && place->height == outputHeight_
                                           ? PictureAreas(*place, MonitorsOf(window_))
                                           : std::vector<Rectangle>{Rectangle{0, 0, outputWidth_, outputHeight_}};
  layout_.emplace(areas, scaleMode_);
  return true;
}

void WindowBackend::Present() {
  SDL_Surface* surface = output_->Surface();
  if (!surface) return;  // nothing was shown; the next present tries again
  const bool refitted = resized_ || surface->w != outputWidth_ || surface->h != outputHeight_ || !layout_;
  if (refitted && !Refit(surface)) return;
  SDL_Surface* drawn = canvas_ ? canvas_ : surface;
  const std::vector<CaptionBox> captions = WantedCaptions();
  // A new palette recolours every pixel, a new size needs everything again, and so do
  // captions that come or go (rarely: a few times a run, the cycles a second once a
  // second). Otherwise only what the program drew since the last present.
  const bool whole = refitted || display_->CurrentPalette() != presentedPalette_ || captions != shownCaptions_;
  const ScreenArea area = whole ? WHOLE_SCREEN : ChangedArea(display_->Pixels(), presentedPixels_);
  changedParts_.clear();
  changedRects_.clear();
  for (const PictureLayout::Place& place : layout_->Places()) {
    const TargetArea part = place.scaler->Reach(area);
    changedParts_.push_back(part);
    if (part.width > 0) changedRects_.push_back({place.fit.x + part.x, place.fit.y + part.y, part.width, part.height});
  }
  bool shown = true;
  bool sent = false;  // something went to the display
  // The letterbox is black, drawn once per size; presents then touch only the pictures.
  if (whole) SDL_FillRect(drawn, nullptr, SDL_MapRGB(drawn->format, 0, 0, 0));
  if (!changedRects_.empty() && SDL_LockSurface(drawn) == 0) {
    const DeviceColours colours = ToDeviceColours(display_->CurrentPalette());
    for (std::size_t i = 0; i < layout_->Places().size(); ++i) {
      const PictureLayout::Place& place = layout_->Places()[i];
      const TargetArea part = changedParts_[i];
      if (part.width == 0) continue;
      auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(drawn->pixels) +
                                                      static_cast<std::ptrdiff_t>(place.fit.y) * drawn->pitch) +
                     place.fit.x;
      place.scaler->Write(display_->Pixels(), colours, part, origin, drawn->pitch);
    }
    auto* surfaceOrigin = static_cast<std::uint32_t*>(drawn->pixels);
    for (const CaptionBox& box : captions) {
      // Drawn with the picture each time it changes, as a caption over the picture's
      // edge is drawn over anew; beside it a caption stays until the next whole present.
      if (!whole && !box.overPicture) continue;
      DrawCaption(box, surfaceOrigin, drawn->pitch, drawn->w, drawn->h);
      if (!whole) changedRects_.push_back({box.x, box.y, box.width, box.height});
    }
    SDL_UnlockSurface(drawn);
    if (canvas_) {
      if (whole) {
        SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
      } else {
        for (SDL_Rect rect : changedRects_) SDL_BlitSurface(canvas_, &rect, surface, &rect);
      }
    }
    // A lost window needs all of it again, which the surface still holds.
    shown = whole || exposed_ ? output_->Show({}) : output_->Show(changedRects_);
    sent = shown;
  } else if (!changedRects_.empty()) {
    shown = false;
  } else if (exposed_) {
    shown = sent = output_->Show({});
  }
  lastPresent_ = Now();
  // On X an update waits for the display server to take it: the display answers.
  if (sent) watchdog_->DisplayAnswered();
  if (!shown) return;
  presentedPixels_ = display_->Pixels();
  presentedWork_ = display_->Work();
  shownCaptions_ = captions;
  presentedPalette_ = display_->CurrentPalette();
  resized_ = false;
  exposed_ = false;
}

void WindowBackend::PresentIfDue() {
  // A little slack, so that presents paced at the refresh rate are not skipped by jitter.
  if (Changed() && Now() - lastPresent_ >= refreshSeconds_ * 0.9) Present();
}

void WindowBackend::PresentWhenChanged() {
  if (Changed()) Present();
}

void WindowBackend::ToggleFullScreen() {
  // Someone else's window keeps the size and mode its owner gave it.
  if (foreign_) return;
  // Either way the window stays on the monitor it is on.
  const std::optional<Rectangle> monitor = MonitorOfWindow(window_);
  if (!fullScreen_) {
    SDL_Rect desktop{};
    if (monitor) {
      desktop = {monitor->x, monitor->y, monitor->width, monitor->height};
    } else {
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop);
    }
    // Covering the display by hand is for an X session without a window manager; a
    // Wayland compositor sizes a full-screen window itself, and a size asked for
    // beforehand would stay with the window's decorations.
    if (!output_->ThroughTexture() && desktop.w > 0) {
      SDL_SetWindowPosition(window_, desktop.x, desktop.y);
      SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (monitor) CoverMonitor(window_, *monitor);
  } else if (SDL_SetWindowFullscreen(window_, 0) == 0) {
    const SDL_Point size = WindowSize(SDL_GetWindowDisplayIndex(window_), monitor);
    SDL_SetWindowSize(window_, size.x, size.y);
    // SDL passes the minimum to the window manager only for a window that is not full
    // screen at the time.
    SDL_SetWindowMinimumSize(window_, MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT);
    const SDL_Point corner = CentredOn(monitor, size);
    SDL_SetWindowPosition(window_, corner.x, corner.y);
  }
  // The window's own state, not the wish: after a refused switch the next key asks for
  // the same switch again, and the cursor follows what is really shown.
  fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  ShowCursorForMode();
  resized_ = true;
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
  if (fixedClock_) {
    // The pause still takes its real second, delivering keys meanwhile.
    SleepUntil(Now() + fixedClock_->SecondsUntilNextReading(Now()));
    if (const std::optional<float> reading = fixedClock_->NextReading(Now())) {
      lastReading_ = *reading;
      return lastReading_;
    }
    // Past its readings a fixed clock has nothing to say, and the run ends (FixedClock).
    EndProgram();
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  lastReading_ = SecondsFromTimeOfDay(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                                      static_cast<int>(now.tv_nsec / 10'000'000));
  return lastReading_;
}

void WindowBackend::SavePictureShown() {
  // With --clock the reading is known before the painting uses it.
  std::optional<float> reading = readingInUse_;
  if (!reading && fixedClock_) reading = fixedClock_->SeedReading();
  saver_.Save({display_->Pixels(), display_->CurrentPalette(), reading, std::time(nullptr),
               PicturePlaces::FromEnvironment()});
}

void WindowBackend::TellSaved() {
  for (const SaveOutcome& outcome : saver_.TakeOutcomes()) {
    if (!outcome.saved) {
      // The picture goes on; only this one is not kept.
      // The reason and the path are UTF-8, as the note beside the picture shows them.
      const std::string message =
          outcome.path.empty()
              ? TranslateFormat("cannot save the picture: %s", {outcome.reason}, Charset::Utf8)
              : TranslateFormat("cannot save the picture as %s: %s", {outcome.path, outcome.reason}, Charset::Utf8);
      std::fprintf(stderr, "ugnikalnis: %s\n", ForTerminal(message).c_str());
      ShowCaption(note_, TranslateFormat("Not saved: %s", {outcome.reason}, Charset::Utf8), SAVE_NOTE_SECONDS,
                  SAVE_NOTE_SECONDS);
      continue;
    }
    ShowCaption(note_, TranslateFormat("Saved %s", {outcome.path}, Charset::Utf8), SAVE_NOTE_SECONDS,
                SAVE_NOTE_SECONDS);
    savedNoteUntil_ = Now() + SAVED_NOTE_SECONDS;
    ShowTitle();
  }
}

void WindowBackend::ShowTitle() {
  // Someone else's window keeps the title its owner gave it.
  if (!foreign_ && window_) ::ShowTitle(window_, WindowTitle(waiting_, readingInUse_, savedNoteUntil_ >= 0));
}

void WindowBackend::ShortPause() {
  PresentWhenChanged();
  SleepUntil(Now() + FAILURE_SCREEN_PAUSE_SECONDS);
}

void WindowBackend::ColoursMayChange(bool mayChange) { coloursMayChange_ = mayChange; }

void WindowBackend::PaintingStepBegins(const StepPlan& step) {
  if (!readingInUse_) {
    readingInUse_ = lastReading_;
    ShowTitle();
    ShowCaption(phaseCaption_, PaintingCaption(), ALWAYS, OVER_PICTURE_SECONDS);
  }
  PresentWhenChanged();
  const double hold = paintingPacer_.StepBegins(step, Now(), display_->Work());
  SleepUntil(hold);
}

void WindowBackend::EruptionReady() {
  PresentWhenChanged();
  SleepUntil(paintingPacer_.PaintingEnds(Now()));
  phase_ = Phase::Eruption;
  eruptionPacer_.Start(Now());
  ShowCaption(phaseCaption_, EruptionCaption(coloursMayChange_), ERUPTION_KEYS_SECONDS, ERUPTION_KEYS_SECONDS);
}

void WindowBackend::BeforeCycleKeyRead(std::uint64_t /*cycle*/) { PumpEvents(); }

void WindowBackend::AfterCycleKeyRead(std::uint64_t cycle) {
  SleepUntil(eruptionPacer_.CycleDone(cycle, Now()));
  if (hidden_) {
    RestWhileHidden();
    // The next cycle is on time again: no burst to catch up with the rest.
    eruptionPacer_.Resume(cycle, Now());
  }
  CountCycle();
  Present();
}

void WindowBackend::EruptionKeyActed(KeyEffect effect, bool /*fireOn*/, bool /*smokeOn*/) {
  if (effect == KeyEffect::CreditShown) ShowCaption(phaseCaption_, CreditCaption(), ALWAYS, OVER_PICTURE_SECONDS);
}

void WindowBackend::RestWhileHidden() {
  while (hidden_) WaitForEvents(HIDDEN_WAIT_SECONDS);
}

void WindowBackend::QuestionWaits(std::optional<Question> question) {
  waiting_ = question;
  if (question) {
    ShowCaption(phaseCaption_, QuestionInWords(*question), ALWAYS, OVER_PICTURE_SECONDS);
  } else {
    phaseCaption_.text.clear();
  }
  ShowTitle();
}
