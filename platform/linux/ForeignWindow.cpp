/*
 * Checks that an X window can be drawn in, and later notes when a window is destroyed.
 * FindForeignWindow probes on a connection of its own, with an error handler in place only for the
 * probe. WatchForLostWindow installs a lasting handler, which sets the flag that WindowLost reads.
 * Xlib holds one error handler for the whole process, so the two handlers share that slot.
 */
#include "platform/linux/ForeignWindow.h"

#include <atomic>
#include <cstdio>

#include "platform/Translation.h"
#include "platform/linux/X11Window.h"

namespace {

// The X library calls its error handlers with no room for a context of our own.
std::atomic<bool> windowLost{false};
std::atomic<bool> probeFailed{false};

// Xlib's default handler would end the process on a bad id; this one lets the probe report it.
extern "C" int NoteProbeError(Display*, XErrorEvent*) {
  probeFailed.store(true);
  return 0;
}

extern "C" int NoteLostWindow(Display*, XErrorEvent* error) {
  // The window was destroyed under us: the run is over, as when it is closed. Any other error is a
  // fault of ours that must not go unseen.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    windowLost.store(true);
  } else {
    const std::string message = TranslateFormat("X error %s (request %s)", {std::to_string(error->error_code),
                                                                         std::to_string(error->request_code)});
    std::fprintf(stderr, "ugnikalnis: %s\n", message.c_str());
  }
  return 0;
}

std::string Hex(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

}  // namespace

std::variant<std::uint32_t, std::string> FindForeignWindow(std::uint32_t id) {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return Translate("cannot open the X display to find the window in (is DISPLAY set?)");
  const Window window = id != 0 ? id : DefaultRootWindow(display);
  probeFailed.store(false);
  // Errors of earlier requests are delivered to the old handler first; the second sync collects
  // the probe's own before that handler returns.
  XSync(display, False);
  auto* previous = XSetErrorHandler(NoteProbeError);
  XWindowAttributes attributes{};
  const bool found = XGetWindowAttributes(display, window, &attributes) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  if (!found || probeFailed.load()) {
    return TranslateFormat("no window %s on the display", {Hex(static_cast<std::uint32_t>(window))});
  }
  // An InputOnly window takes events but has no pixels.
  if (attributes.c_class != InputOutput)
    return TranslateFormat("window %s cannot be drawn in", {Hex(static_cast<std::uint32_t>(window))});
  return static_cast<std::uint32_t>(window);
}

void WatchForLostWindow() {
  windowLost.store(false);
  XSetErrorHandler(NoteLostWindow);
}

bool WindowLost() { return windowLost.load(); }

bool ListenOnlyForChanges(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return false;
  // This replaces the connection's whole event mask on the window, so keys and pointer events
  // selected earlier stop coming; other clients' masks are untouched.
  XSelectInput(x11->display, x11->window, ExposureMask | StructureNotifyMask);
  XFlush(x11->display);
  return true;
}

void ClearForeignWindow(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  // A width and height of 0 reach to the window's far edges, and True asks for Expose events.
  XClearArea(x11->display, x11->window, 0, 0, 0, 0, True);
  XSync(x11->display, False);
}
