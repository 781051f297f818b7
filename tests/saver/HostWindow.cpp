// Plays the screen-saver daemon's part for the direct window test:
//   host-window create WIDTH HEIGHT   maps a window of that size at (0, 0) that outlives
//                                     this process, and prints its id
//   host-window inspect ID            prints "mapped WIDTH HEIGHT MASK GRABBABLE": whether
//                                     the window is mapped, its size, the events any
//                                     client selects on it (hex), and whether keyboard
//                                     and pointer are free to grab
//   host-window destroy ID            destroys the window, as a daemon may do under its hack
// Exit status 0, or 1 with one line on stderr.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "host-window: %s\n", what.c_str());
  return 1;
}

int Create(Display* display, int width, int height) {
  // The window stays when this client leaves, as the daemon's window stays while its
  // hack runs.
  XSetCloseDownMode(display, RetainPermanent);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.override_redirect = True;
  const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWOverrideRedirect, &attributes);
  XMapRaised(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  return 0;
}

int Inspect(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return Fail("no such window");
  const bool keyboardFree =
      XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  const bool pointerFree = XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                        None, CurrentTime) == GrabSuccess;
  XUngrabKeyboard(display, CurrentTime);
  XUngrabPointer(display, CurrentTime);
  std::printf("%d %d %d 0x%lx %d\n", attributes.map_state == IsViewable ? 1 : 0, attributes.width, attributes.height,
              attributes.all_event_masks, keyboardFree && pointerFree ? 1 : 0);
  return 0;
}

int Run(Display* display, int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "create" && argc == 4) return Create(display, std::atoi(argv[2]), std::atoi(argv[3]));
  if (command == "destroy" && argc == 3) {
    XDestroyWindow(display, std::strtoul(argv[2], nullptr, 0));
    XSync(display, False);
    return 0;
  }
  if (command == "inspect" && argc == 3) return Inspect(display, std::strtoul(argv[2], nullptr, 0));
  return Fail("usage: host-window create WIDTH HEIGHT | inspect ID | destroy ID");
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the display");
  const int status = Run(display, argc, argv);
  XCloseDisplay(display);
  return status;
}
