#pragma once
// The monitors of one screen, as the display server describes them (on X, its RandR
// monitors: each a part of the one root window), and the rules that follow from them,
// free of any window system:
//   - a window covering two or more monitors whole shows one whole picture on each of
//     them, so that none is cut by a seam between two screens: the same picture, each
//     placed by the screen-fit rule inside its monitor, on black;
//   - any other window (on one monitor, a preview, a window across a seam that covers
//     neither side whole) shows one picture over all of it, as on a single monitor.
#include <optional>
#include <vector>

// In pixels, on the screen or in a window.
struct Rectangle {
  int x = 0, y = 0, width = 0, height = 0;
  bool Holds(int pointX, int pointY) const {
    return pointX >= x && pointX < x + width && pointY >= y && pointY < y + height;
  }
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// Where pictures go in a window at `window` on the screen: rectangles in the window's
// own coordinates, in the monitors' order. Monitors showing the same part of the screen
// (mirrored) count once.
std::vector<Rectangle> PictureAreas(Rectangle window, const std::vector<Rectangle>& monitors);

// The monitor holding the point, or nothing when none does.
std::optional<Rectangle> MonitorHolding(int x, int y, const std::vector<Rectangle>& monitors);
