#pragma once
#include <array>
#include <cstdint>

// 8 x 16 glyphs for printable ASCII. Row 0 is the top; in each row byte, bit 7 is the
// leftmost pixel (x 0) and bit 0 the rightmost (x 7).
inline constexpr int FONT_FIRST_CHARACTER = 32;
inline constexpr int FONT_LAST_CHARACTER = 126;
using GlyphRows = std::array<std::uint8_t, 16>;

// The glyph of a byte; bytes outside 32..126 give the blank glyph.
const GlyphRows& Glyph(std::uint8_t character);
