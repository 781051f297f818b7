#pragma once
// The picture as the window shows it, placed by the screen-fit rule: each output pixel
// in 32-bit ARGB, the average of the picture pixels it covers (at a whole factor that is
// exactly one pixel, so the picture stays crisp). Only the part that changed since the
// last present is redrawn, so that an eruption touching a small area costs a small update.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/ScreenFit.h"
#include "platform/ShownScreen.h"

// A rectangle of the target, in output pixels from the target's top left corner.
struct TargetArea {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const TargetArea&, const TargetArea&) = default;
};

// Draws the picture into a target of the size a ScreenFit gives. Nearest neighbour to
// the plan's whole factor and then an area average down to the target is the same as
// averaging the picture pixels each target pixel covers, which is what this computes,
// from tables made once per size.
class PictureScaler {
 public:
  explicit PictureScaler(const ScreenFit& fit);

  // The target pixels whose colour depends on any pixel of `area`.
  TargetArea Reach(ScreenArea area) const;
  // Writes `part` of the target to `target`, the target's top left pixel, rows `pitch`
  // bytes apart.
  void Write(const PixelGrid& pixels, const DeviceColours& colours, TargetArea part, std::uint32_t* target,
             int pitch) const;

 private:
  // For each target column (or row): the picture pixels it covers and by how much, in
  // units where a target pixel is `span` long.
  struct Axis {
    std::vector<int> first, count, weightsAt;
    std::vector<int> weights;
    // True where a target pixel covers the same picture pixels alike as the one before,
    // and so is a copy of it.
    std::vector<bool> repeats;
    int span = 1;
  };
  static Axis MakeAxis(int targetLength, int pictureLength);

  Axis columns_, rows_;
};
