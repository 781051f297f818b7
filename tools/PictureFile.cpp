/*
 * Writes the display's current picture to a file in two forms: raw attribute bytes with their
 * palette, or an RGB image made by looking each attribute up in that palette. Both functions only
 * read the display, and both return false when opening, writing or closing fails. On the early
 * returns the File owner closes the stream; at the end the owner gives it up, so that the result
 * of the close can be checked.
 */
#include "tools/PictureFile.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace {

// Drops the result of fclose, so it serves only the paths that have failed already.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WriteDump(const Display& display, const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const PixelGrid& pixels = display.Pixels();
  std::array<std::uint8_t, PALETTE_SIZE * 3> palette{};
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    const PaletteEntry& entry = display.CurrentPalette()[i];
    palette[i * 3] = entry.red;
    palette[i * 3 + 1] = entry.green;
    palette[i * 3 + 2] = entry.blue;
  }
  // A short write of the pixels skips the palette, but the stream is still closed below.
  bool ok = std::fwrite(pixels.data(), 1, pixels.size(), file.get()) == pixels.size() &&
            std::fwrite(palette.data(), 1, palette.size(), file.get()) == palette.size();
  // The close comes before `ok` so that it happens even after a failed write. It has to be checked
  // because buffered bytes may reach the disk only here; release() keeps the owner from closing
  // the stream a second time.
  return std::fclose(file.release()) == 0 && ok;
}

bool WritePng(const Display& display, const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures, since info is also null when png could not be made.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
  const Palette& palette = display.CurrentPalette();
  for (std::size_t i = 0; i < display.Pixels().size(); ++i) {
    const PaletteEntry& entry = palette[display.Pixels()[i]];
    rgb[i * 3] = EightBitComponent(entry.red);
    rgb[i * 3 + 1] = EightBitComponent(entry.green);
    rgb[i * 3 + 2] = EightBitComponent(entry.blue);
  }
  std::vector<png_bytep> rows(SCREEN_HEIGHT);
  // The rows point into rgb, which must not be resized from here on. With 640 pixels of three
  // bytes, row 2 starts at byte 3840.
  for (int y = 0; y < SCREEN_HEIGHT; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH * 3;
  // libpng reports errors by longjmp; nothing with a destructor lives in this frame's
  // range of the jump except what was built before setjmp.
  if (setjmp(png_jmpbuf(png))) {
    // Reached when a libpng call below fails. The stream is closed by its owner on return.
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file.release()) == 0;
}
