/*
 * Checks how a window is divided among monitors, which monitor holds a point, and in which order
 * video drivers are tried. The functions get everything as arguments, so no display or environment
 * variable is needed and the expected values are plain arithmetic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/Monitors.h"
#include "platform/linux/VideoDrivers.h"

namespace {

const Rectangle LEFT{0, 0, 1920, 1080};
const Rectangle RIGHT{1920, 0, 1920, 1080};

}  // namespace

// Window and monitors are given in screen coordinates, areas relative to the window's corner: a
// monitor at x 2020 under a window at x 100 gives 1920. A monitor covered only in part gets no
// area of its own. With the empty monitor left out, LEFT alone is covered, and the answer is the
// whole 3840 x 1080 window, not LEFT's half.
TEST(PictureAreas, OnePictureOnEachMonitorTheWindowCoversWhole) {
  struct Case {
    std::string what;
    Rectangle window;
    std::vector<Rectangle> monitors;
    std::vector<Rectangle> areas;
  };
  const std::vector<Case> cases{
      {"two monitors side by side", {0, 0, 3840, 1080}, {LEFT, RIGHT}, {LEFT, {1920, 0, 1920, 1080}}},
      {"monitors of two sizes, in the window's own coordinates",
       {0, 0, 4480, 1440},
       {{0, 0, 2560, 1440}, {2560, 360, 1920, 1080}},
       {{0, 0, 2560, 1440}, {2560, 360, 1920, 1080}}},
      {"a window whose corner is not the screen's",
       {100, 0, 3840, 1080},
       {{100, 0, 1920, 1080}, {2020, 0, 1920, 1080}},
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
      {"a single monitor", {0, 0, 1920, 1080}, {LEFT}, {{0, 0, 1920, 1080}}},
      {"no monitors known", {0, 0, 3840, 1080}, {}, {{0, 0, 3840, 1080}}},
      {"a window on one of two monitors", {1920, 0, 1920, 1080}, {LEFT, RIGHT}, {{0, 0, 1920, 1080}}},
      {"a preview inside one monitor", {200, 200, 320, 240}, {LEFT, RIGHT}, {{0, 0, 320, 240}}},
      {"a window across the seam covering neither side", {1000, 100, 1800, 800}, {LEFT, RIGHT}, {{0, 0, 1800, 800}}},
      {"mirrored monitors count once", {0, 0, 1920, 1080}, {LEFT, LEFT}, {{0, 0, 1920, 1080}}},
      {"an empty monitor is none", {0, 0, 3840, 1080}, {LEFT, {1920, 0, 0, 0}}, {{0, 0, 3840, 1080}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureAreas(c.window, c.monitors), c.areas) << c.what;
  }
}

TEST(MonitorHolding, ThePointFallsOnOneSideOfTheSeam) {
  const std::vector<Rectangle> monitors{LEFT, RIGHT};
  EXPECT_EQ(MonitorHolding(0, 0, monitors), LEFT);
  EXPECT_EQ(MonitorHolding(1919, 1079, monitors), LEFT);
  // Right and bottom edges are exclusive: x 1919 is LEFT's last column, 1920 is RIGHT's first, and
  // 3840 is already past RIGHT.
  EXPECT_EQ(MonitorHolding(1920, 0, monitors), RIGHT);
  EXPECT_EQ(MonitorHolding(3840, 0, monitors), std::nullopt);
  EXPECT_EQ(MonitorHolding(10, 10, {}), std::nullopt);
}

// An absolute socket path needs no runtime folder. With a folder but no display name, wayland is
// still tried, after x11; with neither it is left out.
TEST(VideoDriverOrder, WaylandFirstInAWaylandSession) {
  struct Case {
    const char* waylandDisplay;
    const char* runtimeDir;
    std::string order;
  };
  const std::vector<Case> cases{
      {"wayland-0", "/run/user/1000", "wayland,x11,KMSDRM"},
      {"/tmp/socket", nullptr, "wayland,x11,KMSDRM"},
      // A socket's name without the folder it is in cannot be found.
      {"wayland-0", nullptr, "x11,KMSDRM"},
      {nullptr, "/run/user/1000", "x11,wayland,KMSDRM"},
      {"", "/run/user/1000", "x11,wayland,KMSDRM"},
      {nullptr, nullptr, "x11,KMSDRM"},
      {nullptr, "", "x11,KMSDRM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoDriverOrder(c.waylandDisplay, c.runtimeDir), c.order)
        << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " in " << (c.runtimeDir ? c.runtimeDir : "(unset)");
  }
}
