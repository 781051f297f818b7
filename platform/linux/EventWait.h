#pragma once
// Sleeping until the window has something to do: an event from the window system, a
// signal, or the end of the time allowed. SDL's own wait takes no notice of signals
// and sleeps out its whole timeout after one, so on X the window's connection and the
// signals' wake-up are watched together: a signal is acted on at once, and a window with
// nothing to show (hidden, or waiting for a key) needs no short timer to notice one.
// Elsewhere SDL's wait is used in slices short enough for a signal to be seen in time.
#include <SDL2/SDL.h>

class EventWait {
 public:
  // Watches the connection of `window`'s display where it is an X window.
  void Watch(SDL_Window* window);
  // Returns when an event may be waiting (SDL's queue or the connection), a signal has
  // arrived, or `milliseconds` have passed.
  void Wait(int milliseconds);

 private:
  void* xDisplay_ = nullptr;  // the X library's display, kept opaque here
  int connection_ = -1;
};
