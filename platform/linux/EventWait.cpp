#include "platform/linux/EventWait.h"

#include <poll.h>

#include <algorithm>

#include "platform/linux/Signals.h"
#include "platform/linux/X11Window.h"

namespace {

// Without a connection to watch, SDL's wait sleeps this long at most, so a signal is seen
// within it.
constexpr int SLICE_MILLISECONDS = 100;

}  // namespace

void EventWait::Watch(SDL_Window* window) {
  xDisplay_ = nullptr;
  connection_ = -1;
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  xDisplay_ = x11->display;
  connection_ = ConnectionNumber(x11->display);
}

void EventWait::Wait(int milliseconds) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (!xDisplay_) {
    SDL_WaitEventTimeout(nullptr, std::min(milliseconds, SLICE_MILLISECONDS));
    return;
  }
  // Events the X library has already read sit in its queue, where poll cannot see them.
  if (XEventsQueued(static_cast<::Display*>(xDisplay_), QueuedAfterFlush) > 0) return;
  pollfd watched[2] = {{connection_, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  const int count = watched[1].fd >= 0 ? 2 : 1;
  // Interrupted by a signal or not, the caller looks at what arrived. The wake-up pipe
  // is emptied only when a signal wrote to it, not after every wait.
  if (poll(watched, count, milliseconds) > 0 && count == 2 && (watched[1].revents & POLLIN) != 0) DrainSignalWakes();
}
