#include "platform/linux/WindowOutput.h"

#include "platform/linux/VideoDrivers.h"

WindowOutput::WindowOutput(SDL_Window* window)
    : window_(window), viaTexture_(!DrawsThroughX11()) {}

WindowOutput::~WindowOutput() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (image_) SDL_FreeSurface(image_);
}

SDL_Surface* WindowOutput::Surface() {
  // The surface is made anew after every change of size; asking again costs nothing.
  if (!viaTexture_) return SDL_GetWindowSurface(window_);
  // No vertical sync: the program paces itself, and a hidden window must not block.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  int width = 0, height = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width < 1 || height < 1) {
    return nullptr;
  }
  if (image_ && image_->w == width && image_->h == height && texture_) return image_;
  if (texture_) SDL_DestroyTexture(texture_);
  if (image_) SDL_FreeSurface(image_);
  image_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!image_ || !texture_) return nullptr;
  return image_;
}

bool WindowOutput::Show(std::span<const SDL_Rect> parts) {
  const int count = static_cast<int>(parts.size());
  if (!viaTexture_)
    return count == 0 ? SDL_UpdateWindowSurface(window_) == 0
                      : SDL_UpdateWindowSurfaceRects(window_, parts.data(), count) == 0;
  if (!texture_) return false;
  const SDL_Rect all{0, 0, image_->w, image_->h};
  for (const SDL_Rect& part : count == 0 ? std::span<const SDL_Rect>(&all, 1) : parts) {
    const auto* pixels = static_cast<const Uint8*>(image_->pixels) +
                         static_cast<std::ptrdiff_t>(part.y) * image_->pitch + static_cast<std::ptrdiff_t>(part.x) * 4;
    if (SDL_UpdateTexture(texture_, &part, pixels, image_->pitch) != 0) return false;
  }
  // The texture is the drawable's size: copied one to one, nothing is scaled.
  if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_);
  return true;
}
