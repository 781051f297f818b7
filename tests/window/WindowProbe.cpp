// Reads a screenshot of the whole X screen (raw 8-bit RGB) and checks what the window
// shows: the picture at the largest whole scale, centred on black, each pixel one
// colour of the palette in force. Used by the real-window test:
//   window-probe SHOT WIDTH HEIGHT same DUMP    the picture equals a headless dump exactly
//   window-probe SHOT WIDTH HEIGHT text ROW     prints text row ROW (ink: any lit pixel)
//   window-probe SHOT WIDTH HEIGHT scene calm|fire
//   window-probe SHOT WIDTH HEIGHT black        nothing is shown at all
// Exit status 0 when the check holds; otherwise the first fault on stderr and status 1.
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
#include "platform/headless/HeadlessBackend.h"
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
  Screenshot(std::vector<unsigned char> bytes, int width, int height)
      : bytes_(std::move(bytes)), width_(width), height_(height), scale_(WholeScale(width, height)),
        left_((width - SCREEN_WIDTH * scale_) / 2), top_((height - SCREEN_HEIGHT * scale_) / 2) {}

  bool Complete() const { return bytes_.size() == static_cast<std::size_t>(width_) * height_ * 3; }
  Rgb Device(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
  }
  // Every device pixel of a screen pixel must agree: the picture is crisp.
  std::optional<Rgb> Picture(int x, int y) const {
    const Rgb first = Device(left_ + x * scale_, top_ + y * scale_);
    for (int dy = 0; dy < scale_; ++dy)
      for (int dx = 0; dx < scale_; ++dx)
        if (!(Device(left_ + x * scale_ + dx, top_ + y * scale_ + dy) == first)) return std::nullopt;
    return first;
  }
  // The first device pixel outside the picture that is not black.
  std::optional<std::string> LetterboxFault() const {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const bool inside = x >= left_ && x < left_ + SCREEN_WIDTH * scale_ && y >= top_ &&
                            y < top_ + SCREEN_HEIGHT * scale_;
        if (!inside && !Device(x, y).Black()) {
          return "the border around the picture is not black at device pixel (" + std::to_string(x) +
                 ", " + std::to_string(y) + ")";
        }
      }
    }
    return std::nullopt;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::vector<unsigned char> bytes_;
  int width_, height_, scale_, left_, top_;
};

std::string Where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

int CheckSame(const Screenshot& shot, const char* dumpPath) {
  const std::vector<unsigned char> dump = ReadFile(dumpPath);
  if (dump.size() != SCREEN_WIDTH * SCREEN_HEIGHT + PALETTE_SIZE * 3) return Fail("bad dump file");
  const unsigned char* palette = dump.data() + SCREEN_WIDTH * SCREEN_HEIGHT;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int attribute = dump[y * SCREEN_WIDTH + x];
      const Rgb expected = Shown({palette[attribute * 3], palette[attribute * 3 + 1], palette[attribute * 3 + 2]});
      const auto seen = shot.Picture(x, y);
      if (!seen) return Fail("screen pixel " + Where(x, y) + " is not one solid square");
      if (!(*seen == expected)) {
        return Fail("first difference at screen pixel " + Where(x, y) + ": shown " + Describe(*seen) +
                    ", expected " + Describe(expected));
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

int CheckScene(const Screenshot& shot, bool fire) {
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
    return !inside || c == white || c == yellow || c == grey;
  });
  if (moon < 0.98) return Fail("the moon is missing at (450, 100)");
  const double sky = Share(shot, 480, 140, 620, 280, [](Rgb c, int, int) { return c.Black(); });
  if (sky < 0.95) return Fail("the sky right of the volcano is not dark: " + std::to_string(sky));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Fail("usage: window-probe SHOT WIDTH HEIGHT same DUMP | text ROW | scene calm|fire | black");
  const Screenshot shot(ReadFile(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
  if (!shot.Complete()) return Fail("the screenshot is not " + std::string(argv[2]) + " x " + argv[3] + " RGB");
  const std::string check = argv[4];
  if (check == "black") {
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x)
        if (!shot.Device(x, y).Black()) return Fail("the screen still shows something at " + Where(x, y));
    return 0;
  }
  if (const auto fault = shot.LetterboxFault()) return Fail(*fault);
  if (check == "same" && argc == 6) return CheckSame(shot, argv[5]);
  if (check == "text" && argc == 6) return PrintText(shot, std::atoi(argv[5]));
  if (check == "scene" && argc == 6) return CheckScene(shot, std::string(argv[5]) == "fire");
  return Fail("unknown check " + check);
}
