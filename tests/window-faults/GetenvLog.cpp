// Preloaded into the window program: writes the name of every environment variable it
// asks for to file descriptor 9, when the test opened one, and answers as the C library
// does. Nothing is read from the environment to set this up.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int LOG_DESCRIPTOR = 9;

void Note(const char* name) {
  if (name == nullptr) return;
  const ssize_t written = write(LOG_DESCRIPTOR, name, std::strlen(name));
  if (written >= 0) (void)!write(LOG_DESCRIPTOR, "\n", 1);
}

using Lookup = char* (*)(const char*);

Lookup Next(const char* symbol) { return reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, symbol)); }

}  // namespace

extern "C" char* getenv(const char* name) {
  static const Lookup real = Next("getenv");
  Note(name);
  return real ? real(name) : nullptr;
}

extern "C" char* secure_getenv(const char* name) {
  static const Lookup real = Next("secure_getenv");
  Note(name);
  return real ? real(name) : nullptr;
}
