#pragma once
// The screen written to a file, for comparing runs exactly and for looking at them.
#include <string>

class Display;

// 640 x 480 attribute bytes, row-major, then the palette in force as 16 x (red, green,
// blue) six-bit values: 307,248 bytes. False when the file cannot be written.
bool WriteDump(const Display& display, const std::string& path);

// The same picture as an 8-bit RGB PNG.
bool WritePng(const Display& display, const std::string& path);
