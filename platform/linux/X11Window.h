#pragma once
// The X11 display and window behind an SDL window, for the few things SDL does not do
// itself (UTF-8 titles, watching the connection, a window that is not ours). Included
// only where Xlib is wanted: its macros would reach everything that includes this.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <optional>

struct X11Window {
  ::Display* display;
  ::Window window;
};

// The handles of `window`, or nothing where SDL does not show it through X11.
inline std::optional<X11Window> X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}
