/*
 * Builds the bytes of a picture in memory, either raw attribute bytes with their palette or RGB
 * rows for libpng, and streams them into a SafeFile. Each writer ends in one shared step that
 * commits the file or gives it up and passes on the reason. The PNG half is chosen at compile
 * time: without libpng the same functions exist but fail with a translated reason, so callers need
 * no conditional code of their own.
 */
#include "platform/files/PictureFile.h"

#if UGNIKALNIS_PNG
#include <png.h>
#endif

#include <array>
#include <cstdio>
#include <vector>

#include "platform/Display.h"
#include "platform/ShownScreen.h"
#include "platform/Translation.h"
#include "platform/files/SafeFile.h"

namespace {

#if UGNIKALNIS_PNG
// libpng's own handler would print its message; the runner reports the failure once.
[[noreturn]] void QuietError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
// A warning returns to libpng and writing goes on; only an error jumps out and fails the picture.
void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// The caller keeps ownership of both the stream and the rows: the stream stays open on success and
// on failure, since SafeFile closes it.
bool WriteRgbPng(std::FILE* file, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by longjmp; nothing with a destructor lives in this frame.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
#endif

// Fail must directly follow the failed write, because it reads the cause from errno. A reason
// noted earlier, such as a failed open, is kept. Commit runs even after a failure, as it closes
// the stream and removes the temporary.
bool Finish(SafeFile& file, bool written, std::string* reason) {
  if (!written) file.Fail();
  const bool committed = file.Commit();
  if (!committed && reason) *reason = file.Failure();
  return committed;
}

}  // namespace

bool WriteDump(const Display& display, const std::string& path, std::string* reason) {
  const PixelGrid& pixels = display.Pixels();
  std::array<std::uint8_t, PALETTE_SIZE * 3> palette{};
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    const PaletteEntry& entry = display.CurrentPalette()[i];
    palette[i * 3] = entry.red;
    palette[i * 3 + 1] = entry.green;
    palette[i * 3 + 2] = entry.blue;
  }
  SafeFile file(path);
  // The null check comes first, so a file that did not open is never written to.
  const bool written = file.Stream() && std::fwrite(pixels.data(), 1, pixels.size(), file.Stream()) == pixels.size() &&
                       std::fwrite(palette.data(), 1, palette.size(), file.Stream()) == palette.size();
  return Finish(file, written, reason);
}

#if UGNIKALNIS_PNG

bool PngAvailable() { return true; }

namespace {

bool WritePngAs(const PixelGrid& pixels, const Palette& palette, SafeFile& file, std::string* reason) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
  const DeviceColours colours = ToDeviceColours(palette);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const DeviceColour colour = colours[pixels[i]];
    rgb[i * 3] = RedOf(colour);
    rgb[i * 3 + 1] = GreenOf(colour);
    rgb[i * 3 + 2] = BlueOf(colour);
  }
  std::vector<png_bytep> rows(SCREEN_HEIGHT);
  // Row 2 starts at byte 2 * 640 * 3 = 3840. The pointers lead into rgb, which must not be resized
  // before the write ends.
  for (int y = 0; y < SCREEN_HEIGHT; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH * 3;
  return Finish(file, file.Stream() && WriteRgbPng(file.Stream(), rows), reason);
}

}  // namespace

bool WritePng(const Display& display, const std::string& path, std::string* reason) {
  SafeFile file(path);
  return WritePngAs(display.Pixels(), display.CurrentPalette(), file, reason);
}

bool WriteNewPng(const PixelGrid& pixels, const Palette& palette, const std::string& path, std::string& written,
                 std::string* reason) {
  SafeFile file(path, SafeFile::Naming::FreeName);
  const bool done = WritePngAs(pixels, palette, file, reason);
  // Read only after the commit, which may have changed the path to a numbered copy.
  written = file.Path();
  return done;
}

#else

bool PngAvailable() { return false; }

bool WritePng(const Display& /*display*/, const std::string& /*path*/, std::string* reason) {
  if (reason) *reason = Translate("this build writes no PNG", Charset::Utf8);
  return false;
}

bool WriteNewPng(const PixelGrid& /*pixels*/, const Palette& /*palette*/, const std::string& path,
                 std::string& written, std::string* reason) {
  written = path;
  if (reason) *reason = Translate("this build writes no PNG", Charset::Utf8);
  return false;
}

#endif
