#pragma once
// Where the 640 x 480 picture goes on an output of any size, the same rule for a full
// screen, a window after every resize, a saver's preview and a web page's canvas:
//   - a whole factor (each picture pixel a square of k x k output pixels) when it fills
//     at least 85 % of the limiting dimension, as 1920 x 1080 at 2 and 3840 x 2160 at 4;
//   - otherwise the limiting dimension filled, sharply: the picture is scaled by nearest
//     neighbour to the next whole factor above the target, then smoothly down to it, so
//     pixel edges stay square and every pixel keeps the same width, with at most one
//     blended output pixel at each edge;
//   - an output smaller than the picture shows all of it scaled down smoothly.
// The picture is centred; the rest is letterbox, black. Free of any window system so
// that every backend can share it; it knows only the picture's size.
#include <optional>
#include <string_view>

enum class ScaleMode {
  Automatic,  // whole where it fills enough, otherwise fill
  Whole,      // the largest whole factor that fits (scaled down below 640 x 480)
  Fill,       // always fill the limiting dimension
};

// "whole" or "fill", as the command line names them; nothing for anything else.
std::optional<ScaleMode> ScaleModeNamed(std::string_view name);

struct ScreenFit {
  // The whole factor the picture is first scaled to by nearest neighbour; the target
  // is that image scaled smoothly down, or the image itself when the sizes agree.
  int wholeFactor = 1;
  // The picture's place in the output, in output pixels.
  int x = 0, y = 0, width = 0, height = 0;

  // True when each picture pixel is a solid square of wholeFactor output pixels.
  bool Whole() const;
  friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

// The plan for an output of `outputWidth` x `outputHeight` pixels (each at least 1).
ScreenFit FitScreen(int outputWidth, int outputHeight, ScaleMode mode);
