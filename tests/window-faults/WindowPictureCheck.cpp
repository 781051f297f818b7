// Checks a screenshot of the window against the scene the program paints. The window
// seeds its random numbers from the time of day, so the scene is painted headless for
// every clock reading (in hundredths of a second) of the given span until one matches.
// The eruption's plume is left out: it moves on. A match means that nothing the window
// went through changed a pixel of the scene, at whatever size the window ended.
//   window-picture-check SHOT.png WINDOW_X WINDOW_Y WIDTH HEIGHT FIRST_SECONDS LAST_SECONDS
// WINDOW_X .. HEIGHT: the window's place on the screenshot and the size of its drawable.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/ScreenFit.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/linux/Scaling.h"

namespace {

// Every dot the eruption can draw lies in this box: the plume's edges reach about 130
// pixels either side of the crater near the top, no particle is drawn below y 230 (plus
// the dot's size), and the ring's first slots paint the top-left corner.
constexpr int PLUME_LEFT = 35;
constexpr int PLUME_RIGHT = 365;
constexpr int PLUME_BOTTOM = 236;

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

bool ReadShot(const char* path, Shot& shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

bool InPlume(int x, int y) { return (x >= PLUME_LEFT && x <= PLUME_RIGHT && y <= PLUME_BOTTOM) || (x <= 2 && y <= 2); }

float Reading(long hundredthsOfDay) {
  const long seconds = hundredthsOfDay / 100;
  return SecondsFromTimeOfDay(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                              static_cast<int>(seconds % 60), static_cast<int>(hundredthsOfDay % 100));
}

// The scene as the program paints it after the answers t and t, seeded by `reading`.
HeadlessScript SceneScript(float reading) {
  HeadlessScript script;
  script.startKeys = {KeyString::Character('t'), KeyString::Character('t')};
  // The pause needs a reading more than a second after the first; then the seed.
  script.clockReadings = {reading - 2.0f, reading - 0.5f, reading};
  script.stopAfterCycle = 0;
  return script;
}

struct Comparison {
  long compared = 0;
  long different = 0;
  std::string first;
};

// The scene as the window must show it at `fit`, compared outside the plume. A shown
// pixel may blend its picture neighbours, so the plume is left out with a margin of one.
Comparison Compare(const Display& display, const Shot& shot, int windowX, int windowY, const ScreenFit& fit) {
  Comparison result;
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(fit.width) * fit.height);
  PictureScaler(fit).Write(display.Pixels(), ToDeviceColours(display.CurrentPalette()), {0, 0, fit.width, fit.height},
                           expected.data(), fit.width * 4);
  for (int v = 0; v < fit.height; ++v) {
    for (int u = 0; u < fit.width; ++u) {
      const int x = u * SCREEN_WIDTH / fit.width;
      const int y = v * SCREEN_HEIGHT / fit.height;
      if (InPlume(x - 1, y + 1) || InPlume(x + 1, y - 1) || InPlume(x - 1, y - 1) || InPlume(x + 1, y + 1)) continue;
      const int sx = windowX + fit.x + u;
      const int sy = windowY + fit.y + v;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
      const std::uint32_t colour = expected[static_cast<std::size_t>(v) * fit.width + u];
      const std::uint8_t* shown = &shot.rgb[(static_cast<std::size_t>(sy) * shot.width + sx) * 3];
      ++result.compared;
      if (shown[0] != ((colour >> 16) & 0xFF) || shown[1] != ((colour >> 8) & 0xFF) || shown[2] != (colour & 0xFF)) {
        if (result.different++ == 0) {
          result.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + std::to_string(shown[0]) +
                         "," + std::to_string(shown[1]) + "," + std::to_string(shown[2]);
        }
      }
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: window-picture-check SHOT.png WINDOW_X WINDOW_Y WIDTH HEIGHT FIRST LAST\n");
    return 2;
  }
  Shot shot;
  if (!ReadShot(argv[1], shot)) {
    std::fprintf(stderr, "window-picture-check: cannot read %s\n", argv[1]);
    return 2;
  }
  const int windowX = std::atoi(argv[2]);
  const int windowY = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]);
  const int height = std::atoi(argv[5]);
  const long first = std::lround(std::strtod(argv[6], nullptr) * 100);
  const long last = std::lround(std::strtod(argv[7], nullptr) * 100);
  const ScreenFit fit = FitScreen(width, height, ScaleMode::Automatic);

  Comparison best;
  best.different = -1;
  for (long hundredths = first; hundredths <= last; ++hundredths) {
    const float reading = Reading(hundredths % 8640000);
    HeadlessBackend backend(SceneScript(reading));
    const auto program = std::make_unique<Program>(backend);
    try {
      program->Run();
    } catch (const RunStopped&) {
    }
    const Comparison result = Compare(program->services.display, shot, windowX, windowY, fit);
    if (result.compared == 0) {
      std::fprintf(stderr, "window-picture-check: the picture is not on the screenshot\n");
      return 1;
    }
    if (result.different == 0) {
      std::printf("the scene seeded at %.2f matches in all %ld pixels outside the plume (%d x %d at %d, %d)\n",
                  static_cast<double>(reading), result.compared, fit.width, fit.height, windowX + fit.x,
                  windowY + fit.y);
      return 0;
    }
    if (best.different < 0 || result.different < best.different) best = result;
  }
  std::fprintf(stderr, "window-picture-check: no clock reading in the span paints the scene shown; "
                       "closest: %ld of %ld pixels differ, first %s\n",
               best.different, best.compared, best.first.c_str());
  return 1;
}
