#include "platform/linux/TitleBar.h"

#include <X11/Xatom.h>

#include "platform/linux/X11Window.h"

void ShowTitle(SDL_Window* window, const std::string& utf8) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) {
    SDL_SetWindowTitle(window, utf8.c_str());
    return;
  }
  ::Display* display = x11->display;
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  // The window manager's name and the older one that tools read, both as UTF-8 text.
  for (const Atom property : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
    XChangeProperty(display, x11->window, property, utf8String, 8, PropModeReplace, bytes, length);
  }
  XFlush(display);
}
