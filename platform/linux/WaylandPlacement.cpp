#include "platform/linux/WaylandPlacement.h"

#include <array>
#include <string_view>

namespace {

// A compositor places a window within a frame or two; one that does not answer in this
// time gets full screen where SDL puts it.
constexpr Uint32 PLACEMENT_WAIT_MILLISECONDS = 1000;
constexpr Uint32 PLACEMENT_POLL_MILLISECONDS = 5;

// SDL tells the output a surface entered as the window's move to that output's corner.
bool Placed(SDL_Window* window) {
  SDL_PumpEvents();
  std::array<SDL_Event, 64> events{};
  const int count =
      SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i) {
    if (events[i].window.windowID == SDL_GetWindowID(window) && events[i].window.event == SDL_WINDOWEVENT_MOVED) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool PlacedBeforeFullScreen() {
  return std::string_view(SDL_GetCurrentVideoDriver()) == "wayland" && SDL_GetNumVideoDisplays() > 1;
}

void FullScreenWherePlaced(SDL_Window* window, WindowOutput& output) {
  // A surface enters an output only once it shows something.
  if (SDL_Surface* surface = output.Surface()) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    output.Show({});
  }
  const Uint32 start = SDL_GetTicks();
  while (!Placed(window) && SDL_GetTicks() - start < PLACEMENT_WAIT_MILLISECONDS)
    SDL_Delay(PLACEMENT_POLL_MILLISECONDS);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}
