#pragma once
// Full screen on the output a Wayland compositor chooses. A Wayland client cannot know
// where the pointer is, and SDL asks for full screen on its first output whatever the
// person looks at. With several outputs the window is shown first as a plain window,
// black, which the compositor places where the person is (as a rule, on the output that
// holds the pointer), and then goes full screen on the output it entered.
#include <SDL2/SDL.h>

#include "platform/linux/WindowOutput.h"

// Whether a full-screen window must be placed by the compositor first: on Wayland with
// more than one output.
bool PlacedBeforeFullScreen();

// Shows the window black, waits (a second at most) for the compositor to place it, and
// makes it full screen where it is. Events that come meanwhile stay queued.
void FullScreenWherePlaced(SDL_Window* window, WindowOutput& output);
