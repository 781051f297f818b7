#pragma once
// The screen every part of the picture draws on: 640 x 480 attributes, a palette of 16
// six-bit colours shown live, and 80 x 30 text cells of 8 x 16 pixels painted into the
// same pixels. The screen is the only store of the picture: smoothing reads it back and
// the stars test it. Argument errors end the program through RaiseFatalError.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Activity.h"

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
// it is an Overflow of the operation `where`.
std::int16_t ScreenCoordinate(float value, const char* where);

// The attribute a colour argument draws: its low 8 bits, anything above 15 as 15.
inline std::uint8_t DrawnAttribute(std::int16_t colour) {
  const auto low = static_cast<std::uint8_t>(colour & 0xFF);
  return low > 15 ? 15 : low;
}

inline bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(SCREEN_WIDTH) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(SCREEN_HEIGHT);
}

class Display {
 public:
  // Every drawing operation notes one unit of work in `activity` (see Activity.h).
  explicit Display(Activity& activity) : activity_(activity) {}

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
    NoteWork();
  }
  void SetPixel(float x, float y, std::int16_t colour) {
    SetPixel(ScreenCoordinate(x, "SetPixel"), ScreenCoordinate(y, "SetPixel"), colour);
  }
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

  const PixelGrid& Pixels() const { return pixels_; }
  const Palette& CurrentPalette() const { return palette_; }
  std::int16_t TextRow() const { return textRow_; }
  std::int16_t TextColumn() const { return textColumn_; }
  ColourIndex TextColour() const { return textColour_; }
  // How many drawing operations have run: backends present when it moves.
  std::uint64_t Work() const { return activity_.Work(); }

 private:
  static int Index(int x, int y) { return y * SCREEN_WIDTH + x; }
  void Plot(int x, int y, std::uint8_t attribute) {
    if (OnScreen(x, y)) pixels_[Index(x, y)] = attribute;
  }
  std::uint8_t ShapeAttribute(std::int16_t colour) const {
    return colour == -1 ? DrawnAttribute(textColour_) : DrawnAttribute(colour);
  }
  void PaintCell(std::uint8_t character);
  void NextTextRow();
  void NoteWork() { activity_.NoteWork(); }

  Activity& activity_;
  PixelGrid pixels_{};
  Palette palette_ = DEFAULT_PALETTE;
  std::int16_t textRow_ = 1;
  std::int16_t textColumn_ = 1;
  ColourIndex textColour_ = 15;
};
