#pragma once
// An X window someone else owns, such as a screen-saver daemon's: found before SDL is
// given it, watched only for its size and exposure, and given up quietly when its owner
// destroys it. Keys and the mouse stay with the owner.
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The window with this id on the display DISPLAY names (0: that display's root
// window), or a one-line reason why there is none. Asking SDL about a window that does
// not exist would end the process inside the X library.
std::variant<std::uint32_t, std::string> FindForeignWindow(std::uint32_t id);

// From now on an X protocol error about a vanished window is noted instead of ending
// the process: the owner destroyed it, or, for the program's own window, someone closed
// it from outside (xdotool windowclose, a task manager's kill).
void WatchForLostWindow();
// Whether the window the picture is drawn in has gone.
bool WindowLost();

// Asks the X server for the window's size changes and exposures and nothing else: no
// keys, no pointer, no focus, which the owner may want for itself.
bool ListenOnlyForChanges(SDL_Window* window);

// Paints the window with its own background again, as it was before the picture came,
// and tells its owner, who may draw more than a background, to draw it anew.
void ClearForeignWindow(SDL_Window* window);
