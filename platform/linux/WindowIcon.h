#pragma once
// The program's icon as the window gives it to the window manager. Its pixels are
// decoded from data/icons/ at build time (build-tools/EmbedIcon.cpp), so the program
// needs no image library and no file beside it to show its icon.
#include <cstdint>

struct IconPixels {
  int width = 0, height = 0;
  const std::uint32_t* argb = nullptr;  // row-major, straight (not premultiplied) alpha
};

IconPixels WindowIcon();
