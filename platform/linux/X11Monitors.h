#pragma once
// The RandR monitors of the X screen an SDL window is on, and the window's place among
// them. SDL counts one display for each of the server's outputs, and several monitors
// can share one output (a virtual screen split in two, a wide monitor shown as two):
// only the server's monitors say where the seams are. Every function answers nothing
// (or does nothing) where the window is no X window or the server knows no monitors.
#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "platform/linux/Monitors.h"

// The monitors of the window's screen, in root-window coordinates.
std::vector<Rectangle> MonitorsOf(SDL_Window* window);
// The window's own place on its screen.
std::optional<Rectangle> PlaceOnScreen(SDL_Window* window);
// The monitor that holds the window's centre.
std::optional<Rectangle> MonitorOfWindow(SDL_Window* window);
// The monitor that holds the pointer on the display DISPLAY names, asked before the
// program has a window of its own.
std::optional<Rectangle> MonitorOfPointer();
// Makes a full-screen window cover `monitor` alone: the window manager is asked to
// keep it there, and without one the window is moved and sized to it.
void CoverMonitor(SDL_Window* window, Rectangle monitor);
