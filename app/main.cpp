#include <cstdio>
#include <memory>
#include <string_view>

#include "app/Program.h"
#include "platform/ScreenFit.h"
#include "platform/linux/WindowBackend.h"

int main(int argc, char** argv) {
  // The picture's settings are its two questions; only how it fills the screen may be
  // chosen beforehand.
  constexpr std::string_view SCALE_OPTION = "--scale=";
  ScaleMode scaleMode = ScaleMode::Automatic;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto mode =
        argument.starts_with(SCALE_OPTION) ? ScaleModeNamed(argument.substr(SCALE_OPTION.size())) : std::nullopt;
    if (!mode) {
      std::fprintf(stderr, "ugnikalnis: unknown argument '%s'; usage: %s [--scale=whole|fill]\n", argv[i], argv[0]);
      return 2;
    }
    scaleMode = *mode;
  }
  WindowBackend window(scaleMode);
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
