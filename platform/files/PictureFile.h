#pragma once
// The screen written to a file, for comparing runs exactly and for looking at them. Both
// write through SafeFile: a file that cannot be written whole leaves any earlier file of
// that name untouched.
#include <string>

#include "platform/Display.h"

// 640 x 480 attribute bytes, row-major, then the palette in force as 16 x (red, green,
// blue) six-bit values: 307,248 bytes. False when it could not be written whole, and
// then `reason`, when given, says why.
bool WriteDump(const Display& display, const std::string& path, std::string* reason = nullptr);

// Whether this build can write PNGs (a dump-only build has no PNG library).
bool PngAvailable();

// The same picture as an 8-bit RGB PNG; false also where PNGs are not available.
bool WritePng(const Display& display, const std::string& path, std::string* reason = nullptr);

// The picture `pixels` show in `palette` as that PNG, under a name no file has: `path`,
// or the first free one of its -2, -3, … copies (SafeFile.h), which `written` gets.
bool WriteNewPng(const PixelGrid& pixels, const Palette& palette, const std::string& path, std::string& written,
                 std::string* reason = nullptr);
