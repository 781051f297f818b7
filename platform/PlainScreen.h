#pragma once
// The screen as plain data: 640 x 480 attributes, a palette of 16 six-bit colours shown
// live, and 80 x 30 text cells of 8 x 16 pixels painted into the same pixels, with the
// exact rules every drawing operation follows. It knows nothing of pacing or of who shows
// it: the picture draws on it through Display (Display.h), which counts each operation
// as work. The screen is the only store of the picture: smoothing reads it back and the
// stars test it. Argument errors end the program through RaiseFatalError.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ProgramEnd.h"

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;
inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 30;
inline constexpr int CELL_WIDTH = 8;
inline constexpr int CELL_HEIGHT = 16;
inline constexpr int PALETTE_SIZE = 16;

using ColourIndex = std::int16_t;   // a palette attribute 0..15
using PaletteValue = std::int32_t;  // 65536 * blue + 256 * green + red, each 0..63

struct PaletteEntry {
  std::uint8_t red, green, blue;  // 0..63
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
using Palette = std::array<PaletteEntry, PALETTE_SIZE>;
using PixelGrid = std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;  // row-major

inline constexpr Palette DEFAULT_PALETTE = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

// A six-bit palette component as an eight-bit one: v * 255 / 63, rounded.
inline std::uint8_t EightBitComponent(std::uint8_t sixBit) {
  return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63);
}

// A single coordinate as the screen sees it: rounded half-to-even to a 32-bit integer
// whose low 16 bits, read as signed, are the pixel coordinate. Beyond 32 bits (or NaN)
// it is an Overflow of the operation `where`. Inline: every dot rounds four of them.
inline std::int16_t ScreenCoordinate(float value, const char* where) {
  // Every float from -2^31 up to the largest float below 2^31 rounds into 32 bits.
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) RaiseFatalError(OVERFLOW_MESSAGE, where);
  // lrint rounds in the current mode, ties to even; without errno it is one instruction.
  const auto rounded = static_cast<std::int32_t>(std::lrint(value));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(rounded & 0xFFFF));
}

// A pixel position already rounded by ScreenCoordinate.
struct ScreenPoint {
  std::int16_t x, y;
};

// The attribute a colour argument draws: its low 8 bits, anything above 15 as 15.
inline std::uint8_t DrawnAttribute(std::int16_t colour) {
  const auto low = static_cast<std::uint8_t>(colour & 0xFF);
  return low > 15 ? 15 : low;
}

inline bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_WIDTH) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_HEIGHT);
}

class PlainScreen {
 public:
  void SetGraphicsMode();  // all pixels 0, default palette, cursor (1, 1), text colour 15
  void ClearScreen();      // all pixels 0, cursor (1, 1); palette and text colour kept
  void SetTextCursor(std::int16_t row, std::int16_t column);  // 1..30, 1..80
  void SetTextColour(ColourIndex colour);                      // 0..15
  // Paints whole cells at the cursor, then moves it to column 1 of the next row.
  void PrintLine(std::string_view text);
  // −1 leaves the entry as it is; other values may only use bits 0..5, 8..13, 16..21.
  void SetPaletteEntry(ColourIndex attribute, PaletteValue colour);

  void SetPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
    if (OnScreen(x, y)) pixels_[Index(x, y)] = DrawnAttribute(colour);
  }
  void SetPixel(float x, float y, std::int16_t colour) {
    SetPixel(ScreenCoordinate(x, "SetPixel"), ScreenCoordinate(y, "SetPixel"), colour);
  }
  // Batches of SetPixel, each the same as its pixels set one by one.
  //
  // A pixel as SetPixel(float, float, colour) takes it, its coordinates still to be rounded.
  struct PixelAt {
    float x, y;
    std::int16_t colour;
  };
  // SetPixel for COUNT pixels in turn, the i-th given by pixelAt(i): a fixed count, and each
  // pixel worked out just before it is written, so that it goes to the screen from the
  // registers it was worked out in.
  template <std::size_t COUNT, typename PixelAtIndex>
  void SetPixels(PixelAtIndex&& pixelAt) {
#pragma GCC unroll 16
    for (std::size_t i = 0; i < COUNT; ++i) {
      const PixelAt pixel = pixelAt(i);
      SetPixel(pixel.x, pixel.y, pixel.colour);
    }
  }
  // SetPixel at (x, y), (x, y + 1), ... with the colours in turn.
  void SetPixelsDownColumn(std::int16_t x, std::int16_t y, std::span<const std::int16_t> colours) {
    for (const std::int16_t colour : colours) SetPixel(x, y++, colour);
  }
  // SetPixel at x, x + step, ... of row y with the colours in turn, each also at the pixel
  // to its right when `pairs`; x wraps to 16 bits like any pixel coordinate.
  void SetPixelsAlongRow(int x, std::int16_t y, int step, std::span<const std::int16_t> colours, bool pairs);
  // The pixel's attribute 0..15, or −1 off the screen.
  std::int16_t GetPixel(std::int16_t x, std::int16_t y) const {
    return OnScreen(x, y) ? pixels_[Index(x, y)] : -1;
  }
  std::int16_t GetPixel(float x, float y) const {
    return GetPixel(ScreenCoordinate(x, "GetPixel"), ScreenCoordinate(y, "GetPixel"));
  }

  // Colour −1 means the text colour in these three.
  void DrawLine(float x1, float y1, float x2, float y2, std::int16_t colour);
  void FillBox(float x1, float y1, float x2, float y2, std::int16_t colour);
  void DrawCircle(float centreX, float centreY, float radius, std::int16_t colour);

  // FillBox and DrawCircle for corners and centres already rounded, each one drawing
  // operation exactly like the float forms (which end in them). The eruption draws two
  // small shapes a frame, nearly always wholly on the screen: those are written directly
  // after one test, and only shapes that cross an edge go through the clipped drawing.
  void FillBox(ScreenPoint corner, ScreenPoint farCorner, std::int16_t colour) {
    const std::uint8_t attribute = ShapeAttribute(colour);
    const int left = std::min(corner.x, farCorner.x);
    const int right = std::max(corner.x, farCorner.x);
    const int top = std::min(corner.y, farCorner.y);
    const int bottom = std::max(corner.y, farCorner.y);
    constexpr int NARROW = 3;
    if (right - left < NARROW && OnScreen(left, top) && OnScreen(right, bottom)) {
      // Written one by one, the width chosen once for all rows: a call to fill three bytes
      // costs more than the bytes.
      const int first = Index(left, top);
      const int last = Index(left, bottom);
      switch (right - left) {
        case 2:
          for (int i = first; i <= last; i += SCREEN_WIDTH) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = attribute;
          break;
        case 1:
          for (int i = first; i <= last; i += SCREEN_WIDTH) pixels_[i] = pixels_[i + 1] = attribute;
          break;
        default:
          for (int i = first; i <= last; i += SCREEN_WIDTH) pixels_[i] = attribute;
      }
    } else {
      FillClippedBox(left, top, right, bottom, attribute);
    }
  }
  // Colour −1 is the text colour; below that it is an Illegal function call.
  void DrawCircle(ScreenPoint centre, std::int16_t radius, std::int16_t colour) {
    if (colour < -1) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "DrawCircle");
    const std::uint8_t attribute = ShapeAttribute(colour);
    // The circle of radius 1 is the four pixels beside the centre.
    if (radius == 1 && OnScreen(centre.x - 1, centre.y - 1) && OnScreen(centre.x + 1, centre.y + 1)) {
      const int middle = Index(centre.x, centre.y);
      pixels_[middle - SCREEN_WIDTH] = attribute;
      pixels_[middle - 1] = attribute;
      pixels_[middle + 1] = attribute;
      pixels_[middle + SCREEN_WIDTH] = attribute;
    } else {
      TraceCircle(centre.x, centre.y, radius, attribute);
    }
  }
  // FillBox(corner, farCorner, colour) and then DrawCircle(corner, 1, colour), exactly as
  // those two calls. The eruption draws two such dots a frame.
  // Where the box is the 3 x 3 one from its corner and all of both shapes lies on the
  // screen, one test covers them and the pixels are written directly.
  [[gnu::always_inline]] void FillBoxThenCircle(ScreenPoint corner, ScreenPoint farCorner, std::int16_t colour) {
    if (colour >= -1 && farCorner.x - corner.x == 2 && farCorner.y - corner.y == 2 &&
        static_cast<unsigned>(corner.x - 1) < static_cast<unsigned>(SCREEN_WIDTH - 3) &&
        static_cast<unsigned>(corner.y - 1) < static_cast<unsigned>(SCREEN_HEIGHT - 3)) [[likely]] {
      const std::uint8_t attribute = ShapeAttribute(colour);
      // Addressed from the corner's pixel: indices would each be widened to 64 bits anew.
      std::uint8_t* const centre = pixels_.data() + Index(corner.x, corner.y);
      for (std::uint8_t* row = centre; row <= centre + 2 * SCREEN_WIDTH; row += SCREEN_WIDTH) {
        row[0] = row[1] = row[2] = attribute;
      }
      // The circle's pixels right of and below the centre lie in the box, already painted.
      centre[-SCREEN_WIDTH] = attribute;
      centre[-1] = attribute;
    } else {
      FillBox(corner, farCorner, colour);
      DrawCircle(corner, 1, colour);
    }
  }

  const PixelGrid& Pixels() const { return pixels_; }
  const Palette& CurrentPalette() const { return palette_; }
  std::int16_t TextRow() const { return textRow_; }
  std::int16_t TextColumn() const { return textColumn_; }
  ColourIndex TextColour() const { return textColour_; }

 private:
  static int Index(int x, int y) { return y * SCREEN_WIDTH + x; }
  void Plot(int x, int y, std::uint8_t attribute) {
    if (OnScreen(x, y)) pixels_[Index(x, y)] = attribute;
  }
  std::uint8_t ShapeAttribute(std::int16_t colour) const {
    return colour == -1 ? DrawnAttribute(textColour_) : DrawnAttribute(colour);
  }
  void FillClippedBox(int left, int top, int right, int bottom, std::uint8_t attribute);
  void TraceCircle(int cx, int cy, int radius, std::uint8_t attribute);
  void PaintCell(std::uint8_t character);
  void NextTextRow();

  PixelGrid pixels_{};
  Palette palette_ = DEFAULT_PALETTE;
  std::int16_t textRow_ = 1;
  std::int16_t textColumn_ = 1;
  ColourIndex textColour_ = 15;
};
