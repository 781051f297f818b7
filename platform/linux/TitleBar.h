#pragma once
#include <SDL2/SDL.h>

#include <string>

// Gives the window the title, UTF-8 whatever the process's locale: SDL converts a title
// through the locale, and in the C locale one beyond ASCII would reach the window manager
// garbled, or not at all.
void ShowTitle(SDL_Window* window, const std::string& utf8);
