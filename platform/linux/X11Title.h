#pragma once
// A window title in UTF-8 (the reading's dash, a question's English) that shows as
// written. SDL hands a title to X through the C library's locale, which the program
// leaves at "C", and there a character outside ASCII fails: the title would stay as it
// was. On X the modern name property (_NET_WM_NAME, UTF-8 by definition) is set directly.
#include <SDL2/SDL.h>

#include <string>

void ShowTitle(SDL_Window* window, const std::string& title);
