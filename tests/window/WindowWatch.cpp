// Watches the full-screen picture from outside, as a second X client reading the
// screen every couple of milliseconds, and times what a viewer sees:
//   window-watch painting COMMAND   runs COMMAND (the key that answers the second
//                                   question), then prints the seconds until the first
//                                   eruption cycle is shown and how long the hint was shown
//   window-watch cycles SECONDS     prints how many times a second the eruption's plume
//                                   changes on the screen, i.e. the cycles shown per second
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ScreenFit.h"

namespace {

// Xlib has a Display of its own, so the picture's headers stay out of this file (the
// screen-fit rule's header knows nothing of the picture but its place).
constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480, CELL_WIDTH = 8, CELL_HEIGHT = 16;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class PictureOnScreen {
 public:
  explicit PictureOnScreen(Display* x)
      : x_(x),
        root_(DefaultRootWindow(x)),
        fit_(FitScreen(DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)), ScaleMode::Automatic)) {}

  // The colours of the screen pixels x1..x2, y1..y2 of the picture, one per pixel: the
  // device pixel under each one's middle.
  std::vector<unsigned long> Area(int x1, int y1, int x2, int y2) const {
    std::vector<unsigned long> colours;
    const int left = DeviceX(x1), top = DeviceY(y1);
    XImage* image = XGetImage(x_, root_, left, top, DeviceX(x2) - left + 1, DeviceY(y2) - top + 1, AllPlanes, ZPixmap);
    if (!image) return colours;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        colours.push_back(XGetPixel(image, DeviceX(x) - left, DeviceY(y) - top) & 0xFFFFFF);
    XDestroyImage(image);
    return colours;
  }
  bool Lit(int x1, int y1, int x2, int y2) const {
    for (unsigned long colour : Area(x1, y1, x2, y2))
      if (colour != 0) return true;
    return false;
  }

 private:
  int DeviceX(int x) const { return fit_.x + (2 * x + 1) * fit_.width / (2 * PICTURE_WIDTH); }
  int DeviceY(int y) const { return fit_.y + (2 * y + 1) * fit_.height / (2 * PICTURE_HEIGHT); }

  Display* x_;
  Window root_;
  ScreenFit fit_;
};

// Above the crater, where only the eruption draws once the moon has begun.
std::vector<unsigned long> Plume(const PictureOnScreen& screen) { return screen.Area(160, 150, 220, 240); }

void Poll() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

int WatchPainting(const PictureOnScreen& screen, const char* command) {
  if (std::system(command) != 0) return 1;
  const Clock::time_point answered = Clock::now();
  // The questions stand on the first rows until the pause is over and the screen clears.
  bool cleared = false;
  double hintShown = -1, hintGone = -1;
  std::vector<unsigned long> plumeUnderMoon;
  while (SecondsSince(answered) < 30) {
    const double now = SecondsSince(answered);
    // The hint reaches past the wait line "Palaukite..." (12 cells) on the first text row.
    const bool hint = screen.Lit(13 * CELL_WIDTH, 0, 27 * CELL_WIDTH - 1, CELL_HEIGHT - 1);
    if (!hint) cleared = true;
    if (hint && cleared && hintShown < 0) hintShown = now;
    if (!hint && hintShown >= 0 && hintGone < 0) hintGone = now;
    if (plumeUnderMoon.empty()) {
      if (screen.Lit(449, 99, 451, 101)) plumeUnderMoon = Plume(screen);
    } else if (Plume(screen) != plumeUnderMoon) {
      std::printf("painting %.2f s (second answer to the first eruption cycle shown)\n", now);
      std::printf("hint %.2f s on screen\n", hintShown >= 0 && hintGone >= 0 ? hintGone - hintShown : -1.0);
      return 0;
    }
    Poll();
  }
  std::fprintf(stderr, "window-watch: no eruption within 30 s\n");
  return 1;
}

int WatchCycles(const PictureOnScreen& screen, double seconds) {
  std::vector<unsigned long> last = Plume(screen);
  int changes = 0;
  const Clock::time_point start = Clock::now();
  while (SecondsSince(start) < seconds) {
    std::vector<unsigned long> now = Plume(screen);
    if (now != last) {
      ++changes;
      last = std::move(now);
    }
    Poll();
  }
  std::printf("eruption %.1f cycles/s shown\n", changes / SecondsSince(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window-watch painting COMMAND | cycles SECONDS\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "window-watch: cannot open the display\n");
    return 1;
  }
  const PictureOnScreen screen(x);
  const std::string what = argv[1];
  const int status = what == "painting" ? WatchPainting(screen, argv[2])
                     : what == "cycles" ? WatchCycles(screen, std::atof(argv[2]))
                                        : 2;
  XCloseDisplay(x);
  return status;
}
