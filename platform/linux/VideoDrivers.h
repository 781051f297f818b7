#pragma once
// Which display systems the program's own window tries, in order, when nobody names one
// (SDL_VIDEODRIVER). In a Wayland session the window is a Wayland client of its own:
// through the X compatibility server a scaled output would be blurred by the compositor,
// and the window would not be full screen where the compositor's own windows are. X11
// follows, so that a session whose Wayland socket is gone still shows the picture, and
// the console's graphics last. Only real displays count: left to itself SDL falls back
// to an invisible off-screen display, and the picture would run unseen.
#include <string>

// `waylandDisplay` and `runtimeDir`: the session's WAYLAND_DISPLAY and XDG_RUNTIME_DIR,
// null when unset.
std::string VideoDriverOrder(const char* waylandDisplay, const char* runtimeDir);

// Whether the started video system shows the window through X11, rather than Wayland or
// the console.
bool DrawsThroughX11();

// Where the session has no message bus, the libraries SDL uses would start one of their
// own through the X server (dbus-launch), which outlives the program with every
// service it starts. Called before SDL starts: such a session gets no bus at all.
void KeepToTheSessionBus();
