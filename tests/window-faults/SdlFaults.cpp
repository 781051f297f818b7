// Preloaded into the window program: makes chosen SDL calls fail while a file exists, so
// a test can refuse presents or a full-screen switch at a moment of its choosing.
//   SDL_FAULTS_FILE=PATH SDL_FAULTS_CALLS=lock,size,fullscreen
// lock: SDL_LockSurface; surface: SDL_GetWindowSurface (all but the first call, which
// opens the window); fullscreen: SDL_SetWindowFullscreen.
// The calls SDL makes inside itself are not affected, only the program's own.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

bool Failing(const char* call) {
  const char* file = std::getenv("SDL_FAULTS_FILE");
  const char* calls = std::getenv("SDL_FAULTS_CALLS");
  struct stat info {};
  if (!file || !calls || std::strstr(calls, call) == nullptr || stat(file, &info) != 0) return false;
  SDL_SetError("refused by the test");
  return true;
}

template <typename Function>
Function Real(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" int SDL_LockSurface(SDL_Surface* surface) {
  static const auto real = Real<decltype(&SDL_LockSurface)>("SDL_LockSurface");
  return Failing("lock") ? -1 : real(surface);
}

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  static const auto real = Real<decltype(&SDL_GetWindowSurface)>("SDL_GetWindowSurface");
  static bool opened = false;
  const bool fail = opened && Failing("surface");
  opened = true;
  return fail ? nullptr : real(window);
}

extern "C" int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
  static const auto real = Real<decltype(&SDL_SetWindowFullscreen)>("SDL_SetWindowFullscreen");
  return Failing("fullscreen") ? -1 : real(window, flags);
}
