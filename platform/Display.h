#pragma once
// The screen as the picture draws on it: every drawing operation goes to the plain screen
// (PlainScreen.h) and is counted as one unit of work in the services' Activity, which
// paces the backend by it (the keyboard notes its empty polls there too). This is the one
// place that counts drawing work, and so the one place that may write a batch of
// operations at once: where the backend is not due before the batch's last operation and,
// for a row polled between its writes, no key can come for any of its polls, the batch
// goes to the screen in one go and is counted in one step, leaving the services exactly
// as the operations one by one would. Otherwise its operations are made one by one. A
// batch cut short by a failure leaves its work uncounted: the program ends after any
// failure.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Activity.h"
#include "platform/Keyboard.h"
#include "platform/PlainScreen.h"

enum class KeyPollPoint { BEFORE_WRITE, AFTER_WRITE };

// A row of values written with one key poll each, the way the painting's smoothing writes
// them: a key seen by any poll ends the row there, with exactly the writes made before that
// poll on the screen.
struct PolledRow {
  int x;           // the first value's column; in 32 bits so that the last cannot wrap round
  std::int16_t y;  // the row
  int step;        // columns from one value to the next
  bool pairs;      // each value is also written to the pixel right of its own
  KeyPollPoint poll;
};

class Display {
 public:
  explicit Display(Activity& activity) : activity_(activity) {}
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The operations as the plain screen describes them (PlainScreen.h), each one unit of
  // work but for the text cursor's and colour's settings and the reads.
  void SetGraphicsMode() { Counted([&] { screen_.SetGraphicsMode(); }); }
  void ClearScreen() { Counted([&] { screen_.ClearScreen(); }); }
  void SetTextCursor(std::int16_t row, std::int16_t column) { screen_.SetTextCursor(row, column); }
  void SetTextColour(ColourIndex colour) { screen_.SetTextColour(colour); }
  void PrintLine(std::string_view text) { Counted([&] { screen_.PrintLine(text); }); }
  void SetPaletteEntry(ColourIndex attribute, PaletteValue colour) {
    Counted([&] { screen_.SetPaletteEntry(attribute, colour); });
  }
  void SetPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
    Counted([&] { screen_.SetPixel(x, y, colour); });
  }
  void SetPixel(float x, float y, std::int16_t colour) { Counted([&] { screen_.SetPixel(x, y, colour); }); }
  std::int16_t GetPixel(std::int16_t x, std::int16_t y) const { return screen_.GetPixel(x, y); }
  std::int16_t GetPixel(float x, float y) const { return screen_.GetPixel(x, y); }
  void DrawLine(float x1, float y1, float x2, float y2, std::int16_t colour) {
    Counted([&] { screen_.DrawLine(x1, y1, x2, y2, colour); });
  }
  void FillBox(float x1, float y1, float x2, float y2, std::int16_t colour) {
    Counted([&] { screen_.FillBox(x1, y1, x2, y2, colour); });
  }
  void FillBox(ScreenPoint corner, ScreenPoint farCorner, std::int16_t colour) {
    Counted([&] { screen_.FillBox(corner, farCorner, colour); });
  }
  void DrawCircle(float centreX, float centreY, float radius, std::int16_t colour) {
    Counted([&] { screen_.DrawCircle(centreX, centreY, radius, colour); });
  }
  void DrawCircle(ScreenPoint centre, std::int16_t radius, std::int16_t colour) {
    Counted([&] { screen_.DrawCircle(centre, radius, colour); });
  }

  // Batches: one unit of work per pixel (per shape for the box and its circle), the same
  // as their operations one by one.
  using PixelAt = PlainScreen::PixelAt;
  template <std::size_t COUNT, typename PixelAtIndex>
  void SetPixels(PixelAtIndex&& pixelAt) {
    Batch(COUNT, [&] { screen_.SetPixels<COUNT>(pixelAt); },
          [&] {
            for (std::size_t i = 0; i < COUNT; ++i) {
              const PixelAt pixel = pixelAt(i);
              SetPixel(pixel.x, pixel.y, pixel.colour);
            }
          });
  }
  void SetPixelsDownColumn(std::int16_t x, std::int16_t y, std::span<const std::int16_t> colours) {
    Batch(colours.size(), [&] { screen_.SetPixelsDownColumn(x, y, colours); },
          [&] {
            for (const std::int16_t colour : colours) SetPixel(x, y++, colour);
          });
  }
  void SetPixelsAlongRow(int x, std::int16_t y, int step, std::span<const std::int16_t> colours, bool pairs);
  [[gnu::always_inline]] void FillBoxThenCircle(ScreenPoint corner, ScreenPoint farCorner, std::int16_t colour) {
    Batch(2, [&] { screen_.FillBoxThenCircle(corner, farCorner, colour); },
          [&] {
            FillBox(corner, farCorner, colour);
            DrawCircle(corner, 1, colour);
          });
  }
  // Writes the row's values at x, x + step, ... one SetPixel each (two with pairs), and
  // polls `keyboard` once per value. Returns the first key a poll finds, or an empty key.
  KeyString WriteRowPolling(Keyboard& keyboard, const PolledRow& row, std::span<const std::int16_t> values);

  const PixelGrid& Pixels() const { return screen_.Pixels(); }
  const Palette& CurrentPalette() const { return screen_.CurrentPalette(); }
  std::int16_t TextRow() const { return screen_.TextRow(); }
  std::int16_t TextColumn() const { return screen_.TextColumn(); }
  ColourIndex TextColour() const { return screen_.TextColour(); }
  // How many drawing operations have run: backends present when it moves.
  std::uint64_t Work() const { return activity_.Work(); }

 private:
  template <typename Operation>
  [[gnu::always_inline]] void Counted(Operation&& operation) {
    operation();
    activity_.NoteWork();
  }

  // The one test for a batch of `units` operations: when nothing can happen between them
  // they are written at once by `write` and counted in one step, which keeps the work
  // count out of the loop instead of going through memory with every byte written;
  // otherwise `oneByOne` makes them. A batch with key polls between its writes is written
  // at once only when `pollsFindNoKey()` also holds, which takes them as made.
  template <typename Write, typename OneByOne, typename PollsFindNoKey>
  [[gnu::always_inline]] auto Batch(std::uint64_t units, Write&& write, OneByOne&& oneByOne,
                                    PollsFindNoKey&& pollsFindNoKey) -> decltype(oneByOne()) {
    if (activity_.QuietFor(units) && pollsFindNoKey()) {
      write();
      activity_.NoteQuietWork(units);
      return decltype(oneByOne())();
    }
    return oneByOne();
  }
  // A batch without polls. Written out rather than as the one above with a test that
  // always holds, and marked as the likely way: the eruption draws two such batches a
  // frame, and either change costs each frame about eight instructions.
  template <typename Write, typename OneByOne>
  [[gnu::always_inline]] void Batch(std::uint64_t units, Write&& write, OneByOne&& oneByOne) {
    if (activity_.QuietFor(units)) [[likely]] {
      write();
      activity_.NoteQuietWork(units);
    } else {
      oneByOne();
    }
  }

  Activity& activity_;
  PlainScreen screen_;
};
