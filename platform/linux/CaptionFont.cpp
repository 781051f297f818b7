/*
 * Turns caption text into bitmaps in two steps: DecodeUtf8 yields code points, and CaptionGlyph
 * yields the pixel rows for one of them. The lookup goes from the picture's font to the accented
 * letters, then to the signs, and ends at the question mark. Accented letters are composed at each
 * call from a base glyph and a mark, while signs are drawn on an empty glyph. The tables are
 * constant and nothing is kept between calls.
 */
#include "platform/linux/CaptionFont.h"

#include <array>
#include <cstddef>

namespace {

// A mark over a base letter, rows given top to bottom from `firstRow`, drawn as the
// picture's font is: '#' set, '.' clear.
struct Mark {
  int firstRow;
  std::array<std::string_view, 3> rows;
};

constexpr Mark CARON_SMALL{2, {".#...#..", "..#.#...", "...#...."}};
constexpr Mark CARON_CAPITAL{0, {"..#.#...", "...#....", ""}};
constexpr Mark DOT_SMALL{3, {"...#....", "", ""}};
constexpr Mark DOT_CAPITAL{0, {"...#....", "", ""}};
constexpr Mark MACRON_SMALL{3, {".#####..", "", ""}};
constexpr Mark MACRON_CAPITAL{0, {".#####..", "", ""}};
constexpr Mark OGONEK{13, {"....#...", ".....##.", ""}};

struct Accented {
  char32_t codePoint;
  char base;
  Mark mark;
};

constexpr std::array<Accented, 18> LITHUANIAN{{
    {U'ą', 'a', OGONEK},         {U'Ą', 'A', OGONEK},         {U'č', 'c', CARON_SMALL},
    {U'Č', 'C', CARON_CAPITAL},  {U'ę', 'e', OGONEK},         {U'Ę', 'E', OGONEK},
    {U'ė', 'e', DOT_SMALL},      {U'Ė', 'E', DOT_CAPITAL},    {U'į', 'i', OGONEK},
    {U'Į', 'I', OGONEK},         {U'š', 's', CARON_SMALL},    {U'Š', 'S', CARON_CAPITAL},
    {U'ų', 'u', OGONEK},         {U'Ų', 'U', OGONEK},         {U'ū', 'u', MACRON_SMALL},
    {U'Ū', 'U', MACRON_CAPITAL}, {U'ž', 'z', CARON_SMALL},    {U'Ž', 'Z', CARON_CAPITAL},
}};

// Signs of their own, rows from the top; rows not given are clear.
struct Sign {
  char32_t codePoint;
  int firstRow;
  std::array<std::string_view, 7> rows;
};

constexpr std::array<Sign, 8> SIGNS{{
    {U'—', 9, {"########"}},
    {U'–', 9, {".######."}},
    {U'…', 12, {"#..#..#."}},
    {U'·', 8, {"...#...."}},
    {U'×', 6, {"#.....#.", ".#...#..", "..#.#...", "...#....", "..#.#...", ".#...#..", "#.....#."}},
    {U'„', 11, {".##.##..", ".##.##..", "..#..#..", ".#..#..."}},
    {U'“', 2, {"..#..#..", ".#..#...", ".##.##..", ".##.##.."}},
    {U'’', 2, {"...##...", "...##...", "....#...", "...#...."}},
}};

// Sets pixels only, so what the glyph already holds stays. Column x is bit 0x80 >> x: the '#' in
// "...#...." sets 0x10. An empty row never touches the glyph, so the ellipsis may start at row 12
// with seven row slots; a '#' itself must fall within rows 0 to 15.
void Draw(GlyphRows& glyph, int firstRow, const auto& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t x = 0; x < rows[i].size(); ++x) {
      if (rows[i][x] == '#') glyph[firstRow + i] |= static_cast<std::uint8_t>(0x80u >> x);
    }
  }
}

}  // namespace

GlyphRows CaptionGlyph(char32_t codePoint) {
  // The range is tested before the cast to a byte, which would otherwise turn U+0141 into 'A'.
  if (codePoint >= FONT_FIRST_CHARACTER && codePoint <= FONT_LAST_CHARACTER) {
    return Glyph(static_cast<std::uint8_t>(codePoint));
  }
  for (const Accented& letter : LITHUANIAN) {
    if (letter.codePoint != codePoint) continue;
    GlyphRows glyph = Glyph(static_cast<std::uint8_t>(letter.base));
    // The dotted i keeps its dot under an ogonek; a capital's mark sits above its top.
    Draw(glyph, letter.mark.firstRow, letter.mark.rows);
    return glyph;
  }
  for (const Sign& sign : SIGNS) {
    if (sign.codePoint != codePoint) continue;
    GlyphRows glyph{};
    Draw(glyph, sign.firstRow, sign.rows);
    return glyph;
  }
  return Glyph('?');
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string text;
  constexpr char32_t REPLACEMENT = 0xFFFD;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      length = 1, value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07, least = 0x10000;
    }
    // A length still 0 means the byte cannot lead a sequence; one cut off by the end of the text
    // is refused before its missing bytes are read.
    bool wellFormed = length > 0 && at + static_cast<std::size_t>(length) <= utf8.size();
    for (int i = 1; wellFormed && i < length; ++i) {
      const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
      wellFormed = (next & 0xC0) == 0x80;
      // Six bits per continuation byte: C4 85 gives 4, then 4 << 6 | 5 = 0x105, the letter ą.
      value = value << 6 | (next & 0x3F);
    }
    // The least value refuses overlong forms: C0 80 decodes to 0, below 0x80.
    wellFormed = wellFormed && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    text += wellFormed ? value : REPLACEMENT;
    // A refused sequence advances one byte only, so E2 41 gives U+FFFD and then 'A'.
    at += wellFormed ? static_cast<std::size_t>(length) : 1;
  }
  return text;
}
