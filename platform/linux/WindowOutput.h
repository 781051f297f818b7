#pragma once
// Where the window's pixels go on their way to the screen, always at the window's full
// size in device pixels.
//   - On X: the window's own surface, the display server's shared memory, and only the
//     rectangles that changed travel. Otherwise SDL would show it through a GL texture,
//     redrawn whole every time, on a machine without a graphics driver on the processor.
//   - Elsewhere (Wayland, the console): an image of the drawable's size shown through a
//     texture. SDL's own window surface there has the window's size in the compositor's
//     units, which a scaled output enlarges afterwards, blurring every edge; drawn at the
//     output's own resolution the picture keeps the screen-fit rule's square pixels.
#include <SDL2/SDL.h>

#include <span>

class WindowOutput {
 public:
  explicit WindowOutput(SDL_Window* window);
  ~WindowOutput();
  WindowOutput(const WindowOutput&) = delete;
  WindowOutput& operator=(const WindowOutput&) = delete;

  // The 32-bit surface to draw into, of the window's size in device pixels (made anew
  // when that changes); null when there is none to be had, for now.
  SDL_Surface* Surface();
  // Sends these parts of the surface (none: all of it) to the screen; false when that
  // failed.
  bool Show(std::span<const SDL_Rect> parts);
  // Whether the window has no plain surface of its own (it is no X window).
  bool ThroughTexture() const { return viaTexture_; }

 private:
  SDL_Window* window_;
  // Only where the window has no plain surface of its own.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* image_ = nullptr;
  bool viaTexture_ = false;
};
