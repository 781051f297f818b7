#pragma once
// The screen as a person sees it: an SDL2 window, full screen by default, the 640 x 480
// picture placed by the screen-fit rule (platform/ScreenFit), centred on black. Keys
// typed in it go to the program's queue; the painting and the eruption are paced by
// platform/pacing on the window's own monotonic clock, never on the display's refresh.
//
// Ends: the close button, SIGTERM and SIGHUP throw ProgramEnded from the next hook, at
// once even while the window sleeps; Ctrl+C, Ctrl+Break and SIGINT throw BreakSignal (in
// a screen saver's window SIGINT ends the program, like SIGTERM); where the display does
// not answer, the signals' watchdog (platform/linux/Signals.h) ends the process in their
// place. Alt+Enter and F11 switch between full screen and a window; requests that pile up
// while one is carried out are merged, so a burst of them cannot hold up the next key.
//
// While the program's own window is minimised or unmapped the eruption rests: no work and
// no timer faster than a second, and it goes on where it was when the window is shown
// again. A screen saver's window is never paused: its daemon decides what is seen.
//
// While a question waits the title gives its meaning in English (platform/linux/WindowTitle.h).
//
// Words beside the picture (platform/linux/Captions.h), drawn only into the window's
// surface: at each question its meaning and keys, while the picture is painted that a
// key ends the program, as the eruption starts its keys for a few seconds; F12's note of
// what became of the picture; F1's list of every key, in Lithuanian and English, until
// F1 or Esc or five seconds (Esc then closes the list and nothing else). Where the border
// leaves no room, a caption over the picture's bottom edge for a few seconds. None in
// someone else's window, where only the cycles a second are shown when asked for.
//
// The picture is drawn into the window's own surface and only the rectangle that changed
// since the last present is sent to the window system: an eruption changes a small area,
// and sending the whole screen 30 times a second would cost the display server far more
// than the program. Where the platform has no plain window surface (Wayland, the
// console) the picture goes through a texture at the output's full resolution, a whole
// frame each time (platform/linux/WindowOutput.h).
//
// In an existing X window (a screen-saver daemon's, or the root window) the picture
// follows that window's size, reads no keys and no mouse, never changes the window's
// mode, cursor, icon or size hints, and ends quietly when the window's owner destroys it.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Placement.h"
#include "platform/ScreenFit.h"
#include "platform/linux/Captions.h"
#include "platform/linux/EventWait.h"
#include "platform/linux/KeyMapping.h"
#include "platform/linux/PictureLayout.h"
#include "platform/linux/PictureSaver.h"
#include "platform/linux/Scaling.h"
#include "platform/linux/Signals.h"
#include "platform/linux/WindowOutput.h"
#include "platform/pacing/Pacing.h"

// The words the window may show beside the picture.
struct WindowWords {
  bool captions = true;         // the captions, notes and help
  bool cyclesPerSecond = false;  // the eruption's cycles a second, also in a saver's window
};

class WindowBackend : public Backend {
 public:
  // `fixedClock`: the clock reading that seeds the landscape, as the headless runner's
  // --clock gives it; the pause before it still takes its real time.
  explicit WindowBackend(ScaleMode scaleMode = ScaleMode::Automatic, std::optional<float> fixedClock = std::nullopt,
                         WindowWords words = {})
      : scaleMode_(scaleMode), words_(words) {
    if (fixedClock) fixedClock_.emplace(*fixedClock);
  }
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Opens the window (or takes the existing one: `windowId` for ExistingWindow); on
  // failure the reason, in one line.
  std::optional<std::string> Open(Placement placement = Placement::FullScreen, std::uint32_t windowId = 0);
  // The picture disappears. Safe to call more than once.
  void Close();

  void Attach(const Display& display, KeyQueue& keys) override;
  std::uint64_t Pace() override;
  void IdleForKey() override;
  float SecondsSinceMidnight(bool waiting) override;
  void ShortPause() override;
  void QuestionWaits(std::optional<Question> question) override;
  void ColoursMayChange(bool mayChange) override;
  void PaintingStepBegins(const StepPlan& step) override;
  void EruptionReady() override;
  void BeforeCycleKeyRead(std::uint64_t cycle) override;
  void AfterCycleKeyRead(std::uint64_t cycle) override;
  void EruptionKeyActed(KeyEffect effect, bool fireOn, bool smokeOn) override;

 private:
  // The eruption paces itself by cycles; everything before it by the painting's pacer.
  enum class Phase { BeforeEruption, Eruption };

  double Now() const;
  // Takes every waiting event, then acts on what the user or the terminal asked for.
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void ActOnRequests();
  // Sleeps on events until `when`, delivering keys meanwhile.
  void SleepUntil(double when);
  // Waits for one event at most `seconds` (shorter when a key-down awaits its text).
  void WaitForEvents(double seconds);

  bool Changed() const;
  // Where the picture is, for the words beside it; only once the surface is fitted.
  const ScreenFit& MainFit() const;
  // Draws what changed into the window's surface and sends that part to the screen.
  void Present();
  // Fits the picture to a surface of a new size; false when it cannot be drawn on.
  bool Refit(SDL_Surface* surface);
  // Presents when something changed and a refresh has passed since the last present.
  void PresentIfDue();
  void PresentWhenChanged();
  void ToggleFullScreen();
  // While the window is hidden: sleeps on its events until it is shown again.
  void RestWhileHidden();
  void ShowCursorForMode();
  // F12: the picture as it stands into the pictures folder, written beside this thread.
  void SavePictureShown();
  // The title and a note tell what became of each picture since the last look, and
  // stderr each one that was not saved.
  void TellSaved();
  void ShowTitle();

  // A caption, from when it is shown and for how long: beside the picture and, where it
  // must go over it, on the picture's edge. No text: none.
  struct TimedCaption {
    std::string text;
    double since = 0;
    double besideSeconds = 0;
    double overSeconds = 0;
  };
  void ShowCaption(TimedCaption& caption, std::string text, double besideSeconds, double overSeconds);
  // The caption that is shown now, of the help, the note and the phase's, in that order;
  // null when none.
  const TimedCaption* MainCaption(std::optional<CaptionBox>* box = nullptr) const;
  // What should be beside (or over) the picture now, for the present size.
  std::vector<CaptionBox> WantedCaptions() const;
  bool HelpShown() const;
  // F1: the list of keys, or away with it.
  void ToggleHelp();
  // Counts a presented cycle for the cycles a second.
  void CountCycle();

  // Creates the program's own window, full screen or centred at a whole scale.
  bool CreateOwnWindow(bool fullScreen);
  std::optional<std::string> TakeExistingWindow(std::uint32_t id);

  SDL_Window* window_ = nullptr;
  bool foreign_ = false;  // the window belongs to someone else
  bool clearOnClose_ = false;
  EventWait eventWait_;
  std::optional<WindowOutput> output_;
  // Where the window's surface is not 32-bit ARGB, the picture is drawn here and
  // converted into it.
  SDL_Surface* canvas_ = nullptr;
  bool videoStarted_ = false;
  bool fullScreen_ = true;
  ScaleMode scaleMode_;
  std::optional<FixedSeedClock> fixedClock_;
  double refreshSeconds_ = DEFAULT_REFRESH_SECONDS;
  std::uint64_t startTicks_ = 0;

  const Display* display_ = nullptr;
  KeyQueue* keys_ = nullptr;
  KeyTranslator translator_;

  // What the window shows, to know when it is out of date.
  std::uint64_t presentedWork_ = NEVER_AGAIN;
  Palette presentedPalette_{};
  PixelGrid presentedPixels_{};
  std::optional<PictureLayout> layout_;
  // What each picture of the layout must redraw, kept to spare an allocation a frame.
  std::vector<TargetArea> changedParts_;
  std::vector<SDL_Rect> changedRects_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  bool resized_ = true;  // the surface must be fitted and drawn anew
  bool exposed_ = true;  // the window system lost what it showed
  double lastPresent_ = -1e9;

  bool hidden_ = false;  // minimised or unmapped, so nothing of it is seen
  Phase phase_ = Phase::BeforeEruption;
  PaintingPacer paintingPacer_;
  EruptionPacer eruptionPacer_;

  float lastReading_ = 0;
  // The reading the landscape was seeded with: the last one before the painting began.
  std::optional<float> readingInUse_;
  std::optional<Question> waiting_;  // the question the title explains
  bool coloursMayChange_ = true;     // the second answer: whether z does anything
  double savedNoteUntil_ = -1;  // the title says "saved" until then
  PictureSaver saver_;

  WindowWords words_;
  TimedCaption phaseCaption_;  // the question's, the painting's or the eruption's
  TimedCaption note_;          // F12's
  TimedCaption help_;          // F1's
  std::string cycleRate_;      // the cycles a second as shown, once measured
  double cyclesSince_ = -1;
  int cyclesCounted_ = 0;
  std::vector<CaptionBox> shownCaptions_;  // what the surface holds now

  bool closeRequested_ = false;
  int breakRequests_ = 0;
  // Full-screen switches asked for since the last were carried out.
  int fullScreenRequests_ = 0;
  // Outlives Close(), which may itself wait on a display that does not answer.
  std::optional<SignalWatchdog> watchdog_;
};
