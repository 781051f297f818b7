#include "platform/linux/Captions.h"

#include <algorithm>

#include "platform/Font.h"
#include "platform/linux/CaptionFont.h"

namespace {

// The font's size (Font.h): a row byte is eight pixels.
constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = static_cast<int>(std::tuple_size_v<GlyphRows>);
// A line narrower than this is no longer worth reading.
constexpr int FEWEST_COLUMNS = 12;
constexpr int LARGEST_SCALE = 2;

struct Region {
  int x, y, width, height;
};

// The text in `region` at `scale`, a margin of half a glyph around it; nothing where it
// does not fit.
std::optional<CaptionBox> Fit(const std::u32string& text, Region region, int scale, bool centred) {
  const int margin = GLYPH_WIDTH / 2 * scale;
  const int columns = (region.width - 2 * margin) / (GLYPH_WIDTH * scale);
  if (columns < FEWEST_COLUMNS) return std::nullopt;
  std::vector<std::u32string> lines;
  std::u32string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find(U'\n');
    for (auto& line : WrapText(rest.substr(0, end), columns)) lines.push_back(std::move(line));
    if (end == std::u32string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const int height = static_cast<int>(lines.size()) * GLYPH_HEIGHT * scale + 2 * margin;
  // One line, or a caption wrapped, reads best centred; a list by its left edges.
  centred = centred && text.find(U'\n') == std::u32string::npos;
  if (height > region.height) return std::nullopt;
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  CaptionBox box;
  box.scale = scale;
  box.centred = centred;
  box.width = static_cast<int>(longest) * GLYPH_WIDTH * scale + 2 * margin;
  box.height = height;
  box.x = centred ? region.x + (region.width - box.width) / 2 : region.x;
  box.y = region.y;
  box.lines = std::move(lines);
  return box;
}

// Twice the font's size where it fits with every paragraph on one line; else the font's
// own, where a list of keys wraps less and so reads better.
std::optional<CaptionBox> FitLargest(const std::u32string& text, Region region, bool centred) {
  const auto paragraphs = static_cast<std::size_t>(std::count(text.begin(), text.end(), U'\n')) + 1;
  for (int scale = LARGEST_SCALE; scale > 1; --scale) {
    if (auto box = Fit(text, region, scale, centred); box && box->lines.size() == paragraphs) return box;
  }
  return Fit(text, region, 1, centred);
}

}  // namespace

std::vector<std::u32string> WrapText(std::u32string_view text, int columns) {
  std::vector<std::u32string> lines;
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::u32string line;
  auto finish = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    lines.push_back(std::move(line));
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == U' ') {
      if (!line.empty() && line.size() < width) line += U' ';
      ++at;
      continue;
    }
    std::size_t end = text.find(U' ', at);
    if (end == std::u32string_view::npos) end = text.size();
    // A key and what it does ("n = no") stay on one line where a line holds them: a
    // reader who finds "n" at a line's end and "= no" under it has to join them again.
    if (text.substr(end, 3) == U" = " && end + 3 < text.size() && text[end + 3] != U' ') {
      const std::size_t joined = std::min(text.find(U' ', end + 3), text.size());
      if (joined - at <= width) end = joined;
    }
    std::u32string_view word = text.substr(at, end - at);
    at = end;
    if (!line.empty() && line.size() + word.size() > width) finish();
    // A word longer than a whole line (a file's path) is broken where the line ends.
    while (word.size() > width - line.size()) {
      const std::size_t room = width - line.size();
      line += word.substr(0, room);
      word.remove_prefix(room);
      finish();
    }
    line += word;
  }
  if (!line.empty() || lines.empty()) finish();
  return lines;
}

std::optional<CaptionBox> LayOutCaption(std::string_view utf8, CaptionSpot spot, const ScreenFit& fit,
                                        int outputWidth, int outputHeight) {
  const std::u32string text = DecodeUtf8(utf8);
  const Region above{0, 0, outputWidth, fit.y};
  const Region below{0, fit.y + fit.height, outputWidth, outputHeight - fit.y - fit.height};
  const Region left{0, 0, fit.x, outputHeight};
  const Region right{fit.x + fit.width, fit.y, outputWidth - fit.x - fit.width, outputHeight - fit.y};
  if (spot == CaptionSpot::Corner) {
    if (auto box = Fit(text, above, 1, false)) return box;
    return Fit(text, left, 1, false);
  }
  if (auto box = FitLargest(text, below, true)) {
    // Halfway down the band rather than against the picture.
    box->y += (below.height - box->height) / 2;
    return box;
  }
  if (auto box = FitLargest(text, right, false)) return box;
  if (spot == CaptionSpot::Beside) return std::nullopt;
  // Over the picture's bottom edge, at most at the picture's own whole factor.
  const Region picture{fit.x, fit.y, fit.width, fit.height};
  for (int scale = std::min(LARGEST_SCALE, std::max(1, fit.wholeFactor)); scale >= 1; --scale) {
    if (auto box = Fit(text, picture, scale, true)) {
      box->x = fit.x;
      box->width = fit.width;
      box->y = fit.y + fit.height - box->height;
      box->overPicture = true;
      return box;
    }
  }
  return std::nullopt;
}

void DrawCaption(const CaptionBox& box, std::uint32_t* origin, int pitch, int surfaceWidth, int surfaceHeight) {
  auto* base = reinterpret_cast<std::uint8_t*>(origin);
  auto put = [&](int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= surfaceWidth || y >= surfaceHeight) return;
    reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch)[x] = colour;
  };
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) put(x, y, 0xFF000000u);
  const int margin = GLYPH_WIDTH / 2 * box.scale;
  const int advance = GLYPH_WIDTH * box.scale;
  std::size_t longest = 0;
  for (const auto& line : box.lines) longest = std::max(longest, line.size());
  for (std::size_t row = 0; row < box.lines.size(); ++row) {
    const std::u32string& line = box.lines[row];
    // A line alone centred; several, as a block with their left edges aligned, centred.
    const int lineWidth = static_cast<int>((box.centred ? line.size() : longest)) * advance;
    const int left = box.x + (box.width - lineWidth) / 2;
    const int top = box.y + margin + static_cast<int>(row) * GLYPH_HEIGHT * box.scale;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const GlyphRows glyph = CaptionGlyph(line[i]);
      for (int gy = 0; gy < GLYPH_HEIGHT; ++gy) {
        for (int gx = 0; gx < GLYPH_WIDTH; ++gx) {
          if (((glyph[gy] >> (7 - gx)) & 1) == 0) continue;
          for (int dy = 0; dy < box.scale; ++dy)
            for (int dx = 0; dx < box.scale; ++dx)
              put(left + static_cast<int>(i) * advance + gx * box.scale + dx, top + gy * box.scale + dy, CAPTION_INK);
        }
      }
    }
  }
}
