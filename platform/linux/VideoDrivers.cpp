#include "platform/linux/VideoDrivers.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

std::string VideoDriverOrder(const char* waylandDisplay, const char* runtimeDir) {
  const bool hasRuntimeDir = runtimeDir && *runtimeDir;
  const bool namesSocket = waylandDisplay && *waylandDisplay;
  // A socket's name is found in the runtime directory, a path anywhere. Without either
  // there can be no socket; asking would only make the Wayland library print a
  // complaint of its own.
  if (namesSocket && (hasRuntimeDir || *waylandDisplay == '/')) return "wayland,x11,KMSDRM";
  // Without WAYLAND_DISPLAY the Wayland library still tries its default socket, which
  // only a session without X has any use for.
  return hasRuntimeDir ? "x11,wayland,KMSDRM" : "x11,KMSDRM";
}

bool DrawsThroughX11() { return std::string_view(SDL_GetCurrentVideoDriver()) == "x11"; }

void KeepToTheSessionBus() {
  // An address no library can connect to: nothing is started in its place.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}
