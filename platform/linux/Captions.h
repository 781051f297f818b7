#pragma once
// Words beside the picture: where a caption goes on an output and how it is drawn. Never
// into the picture's 640 x 480 attributes, only into the window's own surface, so a saved
// PNG and the headless runner's outputs never hold one.
//
// A caption goes into the border the screen-fit rule leaves (below the picture, else the
// column right of it), at twice the font's size where that fits and else at its own; the
// corner note (the cycles a second) goes above the picture, else at the top of the
// column left of it, so the two never meet. Where the border leaves no room, a caption
// may be laid over the picture's bottom edge on a black box instead, which the window
// shows only for a few seconds; the corner note is then not shown, never over the picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScreenFit.h"

struct CaptionBox {
  // In output pixels; the box is filled black and the lines drawn inside it.
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;  // each font pixel a square of scale x scale output pixels
  bool overPicture = false;
  // Each line centred in the box; else the lines as a block, left edges aligned, centred.
  bool centred = false;
  std::vector<std::u32string> lines;
  friend bool operator==(const CaptionBox&, const CaptionBox&) = default;
};

enum class CaptionSpot {
  Main,        // below the picture or right of it, else over its bottom edge
  Beside,      // the same, but never over the picture
  Corner,      // above the picture or at the top left, never over it
};

// The text (UTF-8, '\n' between paragraphs) laid out on an output of the given size with
// the picture at `fit`: wrapped at spaces, a word longer than a line broken; nothing
// where it does not fit.
std::optional<CaptionBox> LayOutCaption(std::string_view utf8, CaptionSpot spot, const ScreenFit& fit,
                                        int outputWidth, int outputHeight);

// Lines of at most `columns` characters: words kept whole where they fit.
std::vector<std::u32string> WrapText(std::u32string_view text, int columns);

// Draws the box into an ARGB surface whose top left pixel is `origin`, rows `pitch` bytes
// apart, clipped to `surfaceWidth` x `surfaceHeight`.
void DrawCaption(const CaptionBox& box, std::uint32_t* origin, int pitch, int surfaceWidth, int surfaceHeight);

// The caption's letters: pale grey, bright enough on black for anyone to read.
inline constexpr std::uint32_t CAPTION_INK = 0xFFD8D8D8u;
