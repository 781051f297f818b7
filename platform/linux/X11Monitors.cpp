/*
 * Finds monitors and window positions in the root window's coordinates, and places a window over
 * one chosen monitor. Functions given an SDL window first get its X11 display and window, and
 * return an empty result or do nothing where there is none. The monitor list is asked of the
 * server afresh on each call, so nothing is kept between calls.
 */
#include "platform/linux/X11Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include "platform/linux/X11Window.h"

namespace {

std::vector<Rectangle> ListMonitors(::Display* display, ::Window root) {
  std::vector<Rectangle> found;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // Monitors came with version 1.5 of the extension.
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105) {
    // Version 1.4 gives 104 and ends here with an empty list; 1.5 gives 105 and goes on.
    return found;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  if (!monitors) return found;
  for (int i = 0; i < count; ++i) {
    found.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  }
  // The array was allocated by the library; its rectangles are already copied, so it can go.
  XRRFreeMonitors(monitors);
  return found;
}

::Window RootOf(const X11Window& x11) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11.display, x11.window, &attributes)) return DefaultRootWindow(x11.display);
  return attributes.root;
}

}  // namespace

std::vector<Rectangle> MonitorsOf(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return {};
  return ListMonitors(x11->display, RootOf(*x11));
}

std::optional<Rectangle> PlaceOnScreen(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11->display, x11->window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  // The position in the attributes is relative to the parent, which may be a window manager's
  // frame, so the window's own corner is translated to the root.
  if (!XTranslateCoordinates(x11->display, x11->window, attributes.root, 0, 0, &x, &y, &child)) return std::nullopt;
  return Rectangle{x, y, attributes.width, attributes.height};
}

std::optional<Rectangle> MonitorOfWindow(SDL_Window* window) {
  const std::optional<Rectangle> place = PlaceOnScreen(window);
  if (!place) return std::nullopt;
  // The centre decides for a window across two monitors: x 1800 and width 640 give 2120.
  return MonitorHolding(place->x + place->width / 2, place->y + place->height / 2, MonitorsOf(window));
}

// Opens a connection of its own, so it needs no window, and closes it on the one path after
// opening succeeded.
std::optional<Rectangle> MonitorOfPointer() {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  const ::Window root = DefaultRootWindow(display);
  ::Window rootSeen = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  std::optional<Rectangle> monitor;
  if (XQueryPointer(display, root, &rootSeen, &child, &x, &y, &windowX, &windowY, &buttons)) {
    monitor = MonitorHolding(x, y, ListMonitors(display, root));
  }
  XCloseDisplay(display);
  return monitor;
}

void CoverMonitor(SDL_Window* window, Rectangle monitor) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  ::Display* display = x11->display;
  const ::Window root = RootOf(*x11);
  const std::vector<Rectangle> monitors = ListMonitors(display, root);
  // Stays -1 when no listed rectangle equals the given one; then only the move and resize below
  // are done.
  long index = -1;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i] == monitor) index = static_cast<long>(i);
  }
  if (index >= 0) {
    // A window manager that knows the request keeps the full-screen window on this
    // monitor alone (its monitors are the server's, in the same order).
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11->window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
    event.xclient.format = 32;
    // The four values are the monitors for the top, bottom, left and right edges; one index for
    // all keeps to a single monitor.
    for (int edge = 0; edge < 4; ++edge) event.xclient.data.l[edge] = index;
    event.xclient.data.l[4] = 1;  // a normal application asks
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  // Where no window manager answers, the window is where the program puts it.
  XMoveResizeWindow(display, x11->window, monitor.x, monitor.y, static_cast<unsigned>(monitor.width),
                    static_cast<unsigned>(monitor.height));
  // Xlib buffers requests, so they are pushed out now.
  XFlush(display);
}
