#include <cstdio>
#include <memory>

#include "app/Program.h"
#include "platform/linux/WindowBackend.h"

int main(int argc, char** argv) {
  // The picture has no settings but its two questions; an argument is a mistake.
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (the picture takes no arguments)\n", argv[0]);
    return 2;
  }
  WindowBackend window;
  if (const auto failure = window.Open()) {
    std::fprintf(stderr, "ugnikalnis: %s\n", failure->c_str());
    return 1;
  }
  // The program's fixed-size tables are too large for the stack.
  auto program = std::make_unique<Program>(window);
  program->Run();
  window.Close();
  return 0;
}
