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

namespace {

// Xlib has a Display of its own, so the picture's headers stay out of this file.
constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480, CELL_WIDTH = 8, CELL_HEIGHT = 16;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class PictureOnScreen {
 public:
  explicit PictureOnScreen(Display* x) : x_(x), root_(DefaultRootWindow(x)) {
    const int width = DisplayWidth(x, DefaultScreen(x));
    const int height = DisplayHeight(x, DefaultScreen(x));
    // The window shows the picture at the largest whole scale, centred.
    scale_ = std::max(1, std::min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT));
    left_ = (width - PICTURE_WIDTH * scale_) / 2;
    top_ = (height - PICTURE_HEIGHT * scale_) / 2;
  }

  // The colours of the screen pixels x1..x2, y1..y2 of the picture, one per pixel.
  std::vector<unsigned long> Area(int x1, int y1, int x2, int y2) const {
    std::vector<unsigned long> colours;
    XImage* image = XGetImage(x_, root_, left_ + x1 * scale_, top_ + y1 * scale_,
                              (x2 - x1 + 1) * scale_, (y2 - y1 + 1) * scale_, AllPlanes, ZPixmap);
    if (!image) return colours;
    for (int y = 0; y <= y2 - y1; ++y)
      for (int x = 0; x <= x2 - x1; ++x) colours.push_back(XGetPixel(image, x * scale_, y * scale_) & 0xFFFFFF);
    XDestroyImage(image);
    return colours;
  }
  bool Lit(int x1, int y1, int x2, int y2) const {
    for (unsigned long colour : Area(x1, y1, x2, y2))
      if (colour != 0) return true;
    return false;
  }

 private:
  Display* x_;
  Window root_;
  int scale_, left_, top_;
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
