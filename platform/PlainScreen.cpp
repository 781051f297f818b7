/*
 * Text and shapes are drawn into one array of palette attributes, one byte per pixel, so a palette
 * change recolours what is already drawn without touching the pixels. Text follows a cell cursor
 * counted from 1, which PrintLine advances and PaintCell turns into pixel positions. The float
 * forms of the box and circle convert their arguments and hand over to the integer forms. Lines
 * and circles go pixel by pixel through Plot, while boxes and the visible part of a row are
 * clipped first and written straight to the array.
 */
#include "platform/PlainScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Font.h"
#include "platform/Numbers.h"

void PlainScreen::SetGraphicsMode() {
  pixels_.fill(0);
  palette_ = DEFAULT_PALETTE;
  textRow_ = 1;
  textColumn_ = 1;
  textColour_ = 15;
}

// Unlike SetGraphicsMode, a clear keeps the palette and the text colour.
void PlainScreen::ClearScreen() {
  pixels_.fill(0);
  textRow_ = 1;
  textColumn_ = 1;
}

void PlainScreen::SetTextCursor(std::int16_t row, std::int16_t column) {
  if (row < 1 || row > TEXT_ROWS || column < 1 || column > TEXT_COLUMNS) {
    RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SetTextCursor");
  }
  textRow_ = row;
  textColumn_ = column;
}

void PlainScreen::SetTextColour(ColourIndex colour) {
  if (colour < 0 || colour >= PALETTE_SIZE) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SetTextColour");
  textColour_ = colour;
}

// A colour of -1 leaves the entry as it is, though the attribute is still checked. Otherwise each
// of the three low bytes holds one component of 0 to 63, lowest byte first: 0x00003F10 is stored
// as 16, 63, 0.
void PlainScreen::SetPaletteEntry(ColourIndex attribute, PaletteValue colour) {
  constexpr PaletteValue SIX_BIT_COMPONENTS = 0x003F3F3F;
  if (attribute < 0 || attribute >= PALETTE_SIZE ||
      (colour != -1 && (colour & ~SIX_BIT_COMPONENTS) != 0)) {
    RaiseFatalError(ILLEGAL_FUNCTION_CALL, "SetPaletteEntry");
  }
  if (colour != -1) {
    palette_[attribute] = {static_cast<std::uint8_t>(colour & 0xFF),
                           static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                           static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
  }
}

void PlainScreen::PrintLine(std::string_view text) {
  for (const char character : text) {
    // Text never runs past column 80 in the picture; if it did it would wrap.
    if (textColumn_ > TEXT_COLUMNS) {
      NextTextRow();
      textColumn_ = 1;
    }
    PaintCell(static_cast<std::uint8_t>(character));
    ++textColumn_;
  }
  NextTextRow();
  textColumn_ = 1;
}

// The whole cell is overwritten: pixels outside the glyph become 0 instead of keeping the picture
// behind them.
void PlainScreen::PaintCell(std::uint8_t character) {
  const GlyphRows& glyph = Glyph(character);
  const int left = (textColumn_ - 1) * CELL_WIDTH;
  const int top = (textRow_ - 1) * CELL_HEIGHT;
  const auto ink = static_cast<std::uint8_t>(textColour_);
  for (int row = 0; row < CELL_HEIGHT; ++row) {
    for (int column = 0; column < CELL_WIDTH; ++column) {
      const bool set = (glyph[row] >> (7 - column)) & 1;
      pixels_[Index(left + column, top + row)] = set ? ink : 0;
    }
  }
}

void PlainScreen::NextTextRow() {
  if (textRow_ < TEXT_ROWS) {
    ++textRow_;
    return;
  }
  // Below the last row the text scrolls up by one cell row, as on a text screen.
  constexpr int BAND = SCREEN_WIDTH * CELL_HEIGHT;
  // The ranges overlap, which a forward copy allows because the destination starts before the
  // source. textRow_ stays on the last row, now blank.
  std::copy(pixels_.begin() + BAND, pixels_.end(), pixels_.begin());
  std::fill(pixels_.end() - BAND, pixels_.end(), std::uint8_t{0});
}

void PlainScreen::SetPixelsAlongRow(int x, std::int16_t y, int step, std::span<const std::int16_t> colours, bool pairs) {
  // Where the pixels are side by side, the leading ones wholly on the screen are written
  // as one run; any beyond the right edge go the general way.
  const bool adjacent = step == 1 || (step == 2 && pairs);
  if (adjacent && OnScreen(x, y) && !colours.empty()) {
    const int room = SCREEN_WIDTH - x - (pairs ? 2 : 1);  // left after the first value's pixels
    // With pairs, step 2 and x four columns short of the right edge, room is 2 and at most 2 / 2 +
    // 1 = 2 values fit, filling exactly those four columns. A negative room means that even the
    // first value's pixels do not all fit.
    const std::size_t shown = room < 0 ? 0 : std::min(colours.size(), static_cast<std::size_t>(room / step + 1));
    std::uint8_t* row = &pixels_[Index(x, y)];
    for (std::size_t i = 0; i < shown; ++i) {
      const std::uint8_t attribute = DrawnAttribute(colours[i]);
      if (step == 1) {
        row[i] = attribute;
        // The next value overwrites this second pixel, so the order from left to right matters:
        // only the last value keeps both of its pixels.
        if (pairs) row[i + 1] = attribute;
      } else {
        row[2 * i] = attribute;
        row[2 * i + 1] = attribute;
      }
    }
    colours = colours.subspan(shown);
    x += static_cast<int>(shown) * step;
  }
  for (const std::int16_t colour : colours) {
    // Wrapped to 16 bits like any pixel coordinate.
    const auto column = static_cast<std::int16_t>(x);
    Plot(column, y, DrawnAttribute(colour));
    if (pairs) Plot(static_cast<std::int16_t>(column + 1), y, DrawnAttribute(colour));
    x += step;
  }
}

void PlainScreen::DrawLine(float x1, float y1, float x2, float y2, std::int16_t colour) {
  int startX = ScreenCoordinate(x1, "DrawLine");
  int startY = ScreenCoordinate(y1, "DrawLine");
  int endX = ScreenCoordinate(x2, "DrawLine");
  int endY = ScreenCoordinate(y2, "DrawLine");
  const std::uint8_t attribute = ShapeAttribute(colour);
  // Both coordinates swap together, so x never decreases along the line and a sloping line covers
  // the same pixels whichever end is given first.
  if (endX < startX) {
    std::swap(startX, endX);
    std::swap(startY, endY);
  }
  // The products below need 64 bits: two spans of 30000 already give 4 * 30000 * 30000 = 3.6e9.
  const std::int64_t dx = endX - startX;
  const std::int64_t dy = endY - startY;
  const std::int64_t absDy = std::llabs(dy);
  const int sign = dy < 0 ? -1 : 1;
  // The minor coordinate steps once the true line is a quarter pixel past the current one.
  if (dx == 0) {
    for (int y = std::min(startY, endY); y <= std::max(startY, endY); ++y) Plot(startX, y, attribute);
  } else if (absDy < dx) {
    for (std::int64_t j = 0; j <= dx; ++j) {
      // For dx 4 and absDy 1 this is (4 * j + 12) / 16: 0 at j = 0, then 1 from j = 1, where the
      // true line has risen by exactly a quarter.
      const std::int64_t minor = (4 * j * absDy + 3 * dx) / (4 * dx);
      Plot(static_cast<int>(startX + j), static_cast<int>(startY + sign * minor), attribute);
    }
  } else {
    for (std::int64_t j = 0; j <= absDy; ++j) {
      // absDy is at least dx here, and dx is above 0, so the divisor cannot be zero. On an exact
      // diagonal minor equals j.
      const std::int64_t minor = (4 * j * dx + 3 * absDy) / (4 * absDy);
      Plot(static_cast<int>(startX + minor), static_cast<int>(startY + sign * j), attribute);
    }
  }
}

void PlainScreen::FillBox(float x1, float y1, float x2, float y2, std::int16_t colour) {
  const ScreenPoint corner = {ScreenCoordinate(x1, "FillBox"), ScreenCoordinate(y1, "FillBox")};
  const ScreenPoint farCorner = {ScreenCoordinate(x2, "FillBox"), ScreenCoordinate(y2, "FillBox")};
  FillBox(corner, farCorner, colour);
}

// Both corners are included, and left and top must not exceed right and bottom. A box wholly off
// the screen ends up with a reversed range, so its loops write nothing.
void PlainScreen::FillClippedBox(int left, int top, int right, int bottom, std::uint8_t attribute) {
  left = std::max(left, 0);
  right = std::min(right, SCREEN_WIDTH - 1);
  top = std::max(top, 0);
  bottom = std::min(bottom, SCREEN_HEIGHT - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixels_[Index(x, y)] = attribute;
  }
}

void PlainScreen::DrawCircle(float centreX, float centreY, float radius, std::int16_t colour) {
  const ScreenPoint centre = {ScreenCoordinate(centreX, "DrawCircle"), ScreenCoordinate(centreY, "DrawCircle")};
  if (colour < -1) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "DrawCircle");
  // NaN needs its own test, since it compares false in both range checks below.
  if (std::isnan(radius)) RaiseFatalError(OVERFLOW_MESSAGE, "DrawCircle");
  // The sign is tested before rounding, so -0.3 is refused although it would round to zero.
  if (radius < 0) RaiseFatalError(ILLEGAL_FUNCTION_CALL, "DrawCircle");
  const long double rounded = RoundHalfEven(radius);
  if (rounded > 32767.0L) RaiseFatalError(OVERFLOW_MESSAGE, "DrawCircle");
  DrawCircle(centre, static_cast<std::int16_t>(rounded), colour);
}

// Steps through one eighth of the circle and mirrors each point into the other seven; d decides
// when y drops. Radius 3 starts at (0, 3) with d = -2, goes to (1, 3) with d = 1, then to (2, 2),
// where x meets y and the loop ends. Radius 0 plots just the centre.
void PlainScreen::TraceCircle(int cx, int cy, int radius, std::uint8_t attribute) {
  int x = 0;
  int y = radius;
  int d = 1 - y;
  for (;;) {
    Plot(cx + x, cy + y, attribute);
    Plot(cx - x, cy + y, attribute);
    Plot(cx + x, cy - y, attribute);
    Plot(cx - x, cy - y, attribute);
    Plot(cx + y, cy + x, attribute);
    Plot(cx - y, cy + x, attribute);
    Plot(cx + y, cy - x, attribute);
    Plot(cx - y, cy - x, attribute);
    if (x >= y) break;
    if (d >= 0) {
      // Uses y before it is decremented, as the update of d below uses x before its increment;
      // swapping either pair would change the outline.
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}
