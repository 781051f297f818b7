#pragma once
// The letters of the words beside the picture: the picture's own 8 x 16 font (Font.h) for
// ASCII, and beside it the Lithuanian letters and the few signs of punctuation the
// captions and their translations use, drawn in the same style: the accents of small
// letters on rows 2..4, of capitals on rows 0..1, the ogonek below the baseline.
// Crisp at any whole scale, and the same on every machine, so a test can read it back.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Font.h"

// The glyph of a code point; one the font has no letter for shows as '?'.
GlyphRows CaptionGlyph(char32_t codePoint);

// The code points of UTF-8 text; a byte that does not begin or continue a well-formed
// sequence counts as U+FFFD, which then shows as '?'.
std::u32string DecodeUtf8(std::string_view utf8);
