/*
 * Turns monitor rectangles into picture areas by comparing edges, keeping no state between calls.
 */
#include "platform/linux/Monitors.h"

#include <algorithm>

namespace {

bool Covers(const Rectangle& outer, const Rectangle& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

std::vector<Rectangle> PictureAreas(Rectangle window, const std::vector<Rectangle>& monitors) {
  std::vector<Rectangle> covered;
  for (const Rectangle& monitor : monitors) {
    if (monitor.width < 1 || monitor.height < 1 || !Covers(window, monitor)) continue;
    const Rectangle inWindow{monitor.x - window.x, monitor.y - window.y, monitor.width, monitor.height};
    if (std::find(covered.begin(), covered.end(), inWindow) == covered.end()) covered.push_back(inWindow);
  }
  // A window 3840 wide over monitors at x 0 and 1920, each 1920 wide, gets two areas; over a
  // mirrored pair only one area is left, so the whole window is used.
  if (covered.size() < 2) return {Rectangle{0, 0, window.width, window.height}};
  return covered;
}

std::optional<Rectangle> MonitorHolding(int x, int y, const std::vector<Rectangle>& monitors) {
  for (const Rectangle& monitor : monitors) {
    // Where monitors overlap, the first in the list wins.
    if (monitor.Holds(x, y)) return monitor;
  }
  return std::nullopt;
}
