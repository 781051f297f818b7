// Reads a screenshot of the whole X screen or of one window (raw 8-bit RGB) and checks
// what the window shows: the picture where the screen-fit rule puts it (or at --place).
// Every check but `border` judges the picture's own area alone: words beside the picture
// may stand in the border. Used by the real-window test:
//   window-probe [--place X,Y,W,H] SHOT WIDTH HEIGHT CHECK ...
//   same DUMP            the picture equals a headless dump exactly, as scaled to its place
//   text ROW             prints text row ROW (ink: any lit pixel)        } at a whole
//   scene calm|fire [soft-moon]  the finished scene in the palette in force } factor
//                        (a softened moon: lit, in any colour)
//   erupting             the fire scene and a plume of smoke above it    } only
//   scaled-scene         the scene at any size: ground, cone, moon and dark sky where
//                        they belong, judged by brightness
//   black                nothing is shown at all
//   border black|words|above  the border around the picture is all black, or holds
//                        words (lit pixels of the captions' grey), or holds them only
//                        above the picture
//   words TEXT           the border shows TEXT as the window lays out a caption, pixel
//                        for pixel, and nothing else; where it lies over the picture's
//                        edge, its box does
//   ash-count            prints how many pixels above the crater show the ash and smoke
//                        grey (attribute 8), which a smoke column multiplies
//   moon-roughness       prints how much neighbouring pixels of the moon's disc differ
//                        on average: a softened moon is far smoother than a real one
// Exit status 0 when the check holds; otherwise the first fault on stderr and status 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/ScreenFit.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/linux/Captions.h"
#include "platform/linux/Scaling.h"
#include "sky/Palettes.h"

namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
  bool Black() const { return red == 0 && green == 0 && blue == 0; }
};

Rgb Shown(const PaletteEntry& entry) {
  return {EightBitComponent(entry.red), EightBitComponent(entry.green), EightBitComponent(entry.blue)};
}

std::string Describe(Rgb c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::vector<unsigned char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "window-probe: %s\n", what.c_str());
  return 1;
}

class Screenshot {
 public:
  Screenshot(std::vector<unsigned char> bytes, int width, int height, const ScreenFit& fit)
      : bytes_(std::move(bytes)), width_(width), height_(height), fit_(fit) {}

  bool Complete() const { return bytes_.size() == static_cast<std::size_t>(width_) * height_ * 3; }
  Rgb Device(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
  }
  const ScreenFit& Fit() const { return fit_; }
  // Every device pixel of a screen pixel must agree: the picture is crisp.
  std::optional<Rgb> Picture(int x, int y) const {
    const int scale = fit_.wholeFactor;
    const Rgb first = Device(fit_.x + x * scale, fit_.y + y * scale);
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx)
        if (!(Device(fit_.x + x * scale + dx, fit_.y + y * scale + dy) == first)) return std::nullopt;
    return first;
  }
  // The device pixel under the middle of a screen pixel, at any scale.
  Rgb Under(int x, int y) const {
    return Device(fit_.x + (2 * x + 1) * fit_.width / (2 * SCREEN_WIDTH),
                  fit_.y + (2 * y + 1) * fit_.height / (2 * SCREEN_HEIGHT));
  }
  // The first device pixel outside the picture that is not black, and how many are lit,
  // all of them in the captions' grey or not.
  struct Border {
    std::optional<std::string> firstLit;
    long long lit = 0;
    bool allCaptionInk = true;
    bool allAbove = true;
  };
  Border LookAtBorder() const {
    Border border;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const bool inside = x >= fit_.x && x < fit_.x + fit_.width && y >= fit_.y && y < fit_.y + fit_.height;
        const Rgb seen = Device(x, y);
        if (inside || seen.Black()) continue;
        if (!border.firstLit) border.firstLit = "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        ++border.lit;
        border.allAbove = border.allAbove && y < fit_.y;
        border.allCaptionInk = border.allCaptionInk && seen == Rgb{static_cast<int>((CAPTION_INK >> 16) & 0xFF), static_cast<int>((CAPTION_INK >> 8) & 0xFF), static_cast<int>(CAPTION_INK & 0xFF)};
      }
    }
    return border;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::vector<unsigned char> bytes_;
  int width_, height_;
  ScreenFit fit_;
};

std::string Where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

int CheckSame(const Screenshot& shot, const char* dumpPath) {
  const std::vector<unsigned char> dump = ReadFile(dumpPath);
  if (dump.size() != SCREEN_WIDTH * SCREEN_HEIGHT + PALETTE_SIZE * 3) return Fail("bad dump file");
  PixelGrid pixels{};
  std::copy(dump.begin(), dump.begin() + SCREEN_WIDTH * SCREEN_HEIGHT, pixels.begin());
  Palette palette{};
  const unsigned char* entries = dump.data() + SCREEN_WIDTH * SCREEN_HEIGHT;
  for (int i = 0; i < PALETTE_SIZE; ++i) palette[i] = {entries[i * 3], entries[i * 3 + 1], entries[i * 3 + 2]};
  // The picture as the program must have drawn it at this place, pixel for pixel.
  const ScreenFit& fit = shot.Fit();
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(fit.width) * fit.height);
  PictureScaler(fit).Write(pixels, ToDeviceColours(palette), {0, 0, fit.width, fit.height}, expected.data(),
                           fit.width * 4);
  for (int v = 0; v < fit.height; ++v) {
    for (int u = 0; u < fit.width; ++u) {
      const std::uint32_t colour = expected[static_cast<std::size_t>(v) * fit.width + u];
      const Rgb wanted{static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                       static_cast<int>(colour & 0xFF)};
      const Rgb seen = shot.Device(fit.x + u, fit.y + v);
      if (!(seen == wanted)) {
        return Fail("first difference at device pixel " + Where(fit.x + u, fit.y + v) + " (screen pixel " +
                    Where(u * SCREEN_WIDTH / fit.width, v * SCREEN_HEIGHT / fit.height) + "): shown " + Describe(seen) +
                    ", expected " + Describe(wanted));
      }
    }
  }
  return 0;
}

int CheckWords(const Screenshot& shot, const char* text) {
  const ScreenFit& fit = shot.Fit();
  const auto box = LayOutCaption(text, CaptionSpot::Main, fit, shot.Width(), shot.Height());
  if (!box) return Fail("the caption fits nowhere on this screen");
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(shot.Width()) * shot.Height(), 0xFF000000u);
  DrawCaption(*box, expected.data(), shot.Width() * 4, shot.Width(), shot.Height());
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const bool inPicture = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
      const bool inBox = x >= box->x && x < box->x + box->width && y >= box->y && y < box->y + box->height;
      // Over the picture's edge only the caption's box is the caption's.
      if (box->overPicture ? !inBox : inPicture) continue;
      const std::uint32_t colour = expected[static_cast<std::size_t>(y) * shot.Width() + x];
      const Rgb wanted{static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                       static_cast<int>(colour & 0xFF)};
      if (!(shot.Device(x, y) == wanted)) {
        return Fail("the words beside the picture are not '" + std::string(text) + "': first difference at " +
                    Where(x, y) + ", shown " + Describe(shot.Device(x, y)) + ", expected " + Describe(wanted));
      }
    }
  }
  return 0;
}

int PrintText(const Screenshot& shot, int row) {
  std::string text;
  for (int column = 1; column <= TEXT_COLUMNS; ++column) {
    char found = '#';
    for (int c = FONT_FIRST_CHARACTER; c <= FONT_LAST_CHARACTER && found == '#'; ++c) {
      const GlyphRows& glyph = Glyph(static_cast<std::uint8_t>(c));
      bool same = true;
      for (int y = 0; y < CELL_HEIGHT && same; ++y) {
        for (int x = 0; x < CELL_WIDTH && same; ++x) {
          const auto seen = shot.Picture((column - 1) * CELL_WIDTH + x, (row - 1) * CELL_HEIGHT + y);
          const bool ink = seen && !seen->Black();
          same = ink == (((glyph[y] >> (7 - x)) & 1) != 0);
        }
      }
      if (same) found = static_cast<char>(c);
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::printf("%s\n", text.c_str());
  return 0;
}

// Share of the screen pixels of a rectangle that satisfy `test`.
template <typename Test>
double Share(const Screenshot& shot, int x1, int y1, int x2, int y2, Test test) {
  int hits = 0;
  int all = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      ++all;
      if (const auto seen = shot.Picture(x, y); seen && test(*seen, x, y)) ++hits;
    }
  }
  return static_cast<double>(hits) / all;
}

int CheckScene(const Screenshot& shot, bool fire, bool softMoon = false) {
  HeadlessBackend backend;
  Activity activity(backend);
  Display calmDisplay(activity);
  SetPaletteCalm(calmDisplay);
  Display fireDisplay(activity);
  SetPaletteFire(fireDisplay);
  const Palette& calm = calmDisplay.CurrentPalette();
  const Palette& lit = fireDisplay.CurrentPalette();
  const Palette& inForce = fire ? lit : calm;
  auto inPalette = [&](Rgb c, const Palette& palette) {
    for (const PaletteEntry& entry : palette)
      if (Shown(entry) == c) return true;
    return false;
  };
  // Colours that tell the two palettes apart: attributes 2..4 change with the fire.
  auto onlyIn = [&](Rgb c, const Palette& palette, const Palette& other) {
    for (int a = 1; a <= 6; ++a)
      if (Shown(palette[a]) == c && !(Shown(other[a]) == c)) return true;
    return false;
  };
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const auto seen = shot.Picture(x, y);
      if (!seen) return Fail("screen pixel " + Where(x, y) + " is not one solid square");
      if (!inPalette(*seen, inForce)) {
        return Fail("screen pixel " + Where(x, y) + " shows " + Describe(*seen) + ", not a colour of the " +
                    (fire ? "fire" : "calm") + " palette");
      }
    }
  }
  const double groundLit = Share(shot, 0, 310, 639, 440, [](Rgb c, int, int) { return !c.Black(); });
  if (groundLit < 0.8) return Fail("the ground is missing: " + std::to_string(groundLit) + " of it lit");
  const Palette& other = fire ? calm : lit;
  const double groundOwn = Share(shot, 0, 310, 639, 440, [&](Rgb c, int, int) { return onlyIn(c, inForce, other); });
  const double groundOther = Share(shot, 0, 310, 639, 440, [&](Rgb c, int, int) { return onlyIn(c, other, inForce); });
  if (groundOwn < 0.05 || groundOther > 0) {
    return Fail(std::string("the ground is not in the ") + (fire ? "fire" : "calm") + " colours");
  }
  const double cone = Share(shot, 160, 250, 220, 290, [](Rgb c, int, int) { return !c.Black(); });
  if (cone < 0.8) return Fail("the volcano is missing: " + std::to_string(cone) + " of its cone lit");
  const Rgb white = Shown(inForce[15]), yellow = Shown(inForce[14]), grey = Shown(inForce[7]);
  const double moon = Share(shot, 440, 90, 460, 110, [&](Rgb c, int x, int y) {
    const bool inside = std::hypot(x - 450, y - 100) <= 9;
    // A softened moon blends its colours with the sky's: it is lit, not white.
    return !inside || c == white || c == yellow || c == grey || (softMoon && !c.Black());
  });
  if (moon < 0.98) return Fail("the moon is missing at (450, 100)");
  const double sky = Share(shot, 480, 140, 620, 280, [](Rgb c, int, int) { return c.Black(); });
  if (sky < 0.95) return Fail("the sky right of the volcano is not dark: " + std::to_string(sky));
  return 0;
}

// The scene at any size, judged by brightness under the middle of each screen pixel, so
// that it holds where pixels are blended too: the ground across the lower part, the
// cone, the moon at its place and the dark sky beside it.
int CheckScaledScene(const Screenshot& shot) {
  auto lit = [&](int x, int y) {
    const Rgb c = shot.Under(x, y);
    return c.red + c.green + c.blue > 90;
  };
  auto bright = [&](int x, int y) {
    const Rgb c = shot.Under(x, y);
    return c.red + c.green + c.blue > 450;
  };
  auto share = [&](int x1, int y1, int x2, int y2, auto test) {
    int hits = 0, all = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x, ++all) hits += test(x, y) ? 1 : 0;
    return static_cast<double>(hits) / all;
  };
  if (const double ground = share(0, 310, 639, 440, lit); ground < 0.8) {
    return Fail("the ground is missing: " + std::to_string(ground) + " of it lit");
  }
  if (const double cone = share(160, 250, 220, 290, lit); cone < 0.8) {
    return Fail("the volcano is missing: " + std::to_string(cone) + " of its cone lit");
  }
  if (const double moon = share(445, 95, 455, 105, bright); moon < 0.9) {
    return Fail("the moon is missing at (450, 100): " + std::to_string(moon) + " of it bright");
  }
  if (const double sky = share(480, 140, 620, 280, [&](int x, int y) { return !lit(x, y); }); sky < 0.95) {
    return Fail("the sky right of the volcano is not dark: " + std::to_string(sky));
  }
  return 0;
}

// The screen-saver start: fire on and a column of smoke and sparks above the crater,
// where the calm scene has only a few stars.
int CheckErupting(const Screenshot& shot) {
  if (const int fault = CheckScene(shot, true)) return fault;
  const double plume = Share(shot, 165, 20, 215, 170, [](Rgb c, int, int) { return !c.Black(); });
  if (plume < 0.2) return Fail("no plume above the crater: " + std::to_string(plume) + " of it lit");
  return 0;
}

}  // namespace

int PrintAshCount(const Screenshot& shot) {
  HeadlessBackend backend;
  Activity activity(backend);
  Display display(activity);
  SetPaletteCalm(display);
  const Rgb grey = Shown(display.CurrentPalette()[8]);
  int count = 0;
  for (int y = 20; y <= 230; ++y)
    for (int x = 150; x <= 230; ++x)
      if (const auto seen = shot.Picture(x, y); seen && *seen == grey) ++count;
  std::printf("%d\n", count);
  return 0;
}

int PrintMoonRoughness(const Screenshot& shot) {
  // The disc around (450, 100), well inside its edge, where only its texture changes.
  constexpr int CENTRE_X = 450, CENTRE_Y = 100, HALF = 10;
  long long differences = 0;
  long long count = 0;
  for (int y = CENTRE_Y - HALF; y <= CENTRE_Y + HALF; ++y) {
    for (int x = CENTRE_X - HALF; x < CENTRE_X + HALF; ++x) {
      const Rgb a = shot.Under(x, y);
      const Rgb b = shot.Under(x + 1, y);
      differences += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
      ++count;
    }
  }
  std::printf("%.3f\n", static_cast<double>(differences) / static_cast<double>(count));
  return 0;
}

int main(int argc, char** argv) {
  // --place X,Y,W,H: where the picture must be, as the test expects it; by default where
  // the screen-fit rule puts it.
  std::optional<ScreenFit> place;
  if (argc > 1 && std::string(argv[1]).starts_with("--place=")) {
    ScreenFit given{};
    if (std::sscanf(argv[1] + 8, "%d,%d,%d,%d", &given.x, &given.y, &given.width, &given.height) != 4) {
      return Fail("bad --place");
    }
    given.wholeFactor = std::max(1, given.width / SCREEN_WIDTH);
    place = given;
    ++argv;
    --argc;
  }
  if (argc < 5) {
    return Fail(
        "usage: window-probe [--place=X,Y,W,H] SHOT WIDTH HEIGHT same DUMP | text ROW | scene calm|fire | "
        "erupting | scaled-scene | black");
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  const Screenshot shot(ReadFile(argv[1]), width, height,
                        place ? *place : FitScreen(width, height, ScaleMode::Automatic));
  if (!shot.Complete()) return Fail("the screenshot is not " + std::string(argv[2]) + " x " + argv[3] + " RGB");
  const std::string check = argv[4];
  if (check == "black") {
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x)
        if (!shot.Device(x, y).Black()) return Fail("the screen still shows something at " + Where(x, y));
    return 0;
  }
  if (check == "border" && argc == 6) {
    const Screenshot::Border border = shot.LookAtBorder();
    if (std::string(argv[5]) == "black") {
      if (border.firstLit) return Fail("the border around the picture is not black at " + *border.firstLit);
      return 0;
    }
    if (!border.firstLit) return Fail("no words beside the picture: the border is black");
    if (!border.allCaptionInk) return Fail("the border holds something other than words");
    if (std::string(argv[5]) == "above" && !border.allAbove) {
      return Fail("words beside the picture, not only above it (the first at " + *border.firstLit + ")");
    }
    return 0;
  }
  if (check == "words" && argc == 6) return CheckWords(shot, argv[5]);
  if (check == "same" && argc == 6) return CheckSame(shot, argv[5]);
  if (check == "scaled-scene" && argc == 5) return CheckScaledScene(shot);
  if (!shot.Fit().Whole()) return Fail(check + " needs the picture at a whole factor");
  if (check == "text" && argc == 6) return PrintText(shot, std::atoi(argv[5]));
  if (check == "scene" && (argc == 6 || (argc == 7 && std::string(argv[6]) == "soft-moon"))) {
    return CheckScene(shot, std::string(argv[5]) == "fire", argc == 7);
  }
  if (check == "erupting") return CheckErupting(shot);
  if (check == "ash-count") return PrintAshCount(shot);
  if (check == "moon-roughness") return PrintMoonRoughness(shot);
  return Fail("unknown check " + check);
}
