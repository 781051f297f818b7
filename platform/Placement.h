#pragma once
// Where the picture is shown: the one description that the command line fills in and the
// window backend follows.
#include <cstdint>

enum class Placement {
  FullScreen,      // the program's own window, covering the screen
  Window,          // the program's own window at the largest whole scale that fits
  RootWindow,      // the display's root window
  ExistingWindow,  // a window someone else made, named by its id
};

// Drawing into a window someone else owns: the program is a screen-saver hack.
constexpr bool InForeignWindow(Placement placement) {
  return placement == Placement::RootWindow || placement == Placement::ExistingWindow;
}
