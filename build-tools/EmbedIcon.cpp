// Build step: decodes one of the program's icon PNGs into a C++ source holding its pixels
// for platform/linux/WindowIcon.h. Run by the build, never installed.
// Usage: embed-icon ICON.png OUTPUT.cpp
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed-icon ICON.png OUTPUT.cpp\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "embed-icon: %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    std::fprintf(stderr, "embed-icon: %s: %s\n", argv[1], image.message);
    return 1;
  }
  // Written whole to a temporary name first, so a failed build leaves no half source.
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary);
    out << "// Made by embed-icon from " << argv[1] << "; do not edit.\n"
        << "#include \"platform/linux/WindowIcon.h\"\n\nnamespace {\nconstexpr std::uint32_t PIXELS[] = {";
    char word[16];
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      const std::uint32_t argb = static_cast<std::uint32_t>(bytes[i + 3]) << 24 |
                                 static_cast<std::uint32_t>(bytes[i]) << 16 |
                                 static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
      std::snprintf(word, sizeof word, "0x%08X,", argb);
      out << (i % 32 == 0 ? "\n    " : " ") << word;
    }
    out << "\n};\n}  // namespace\n\nIconPixels WindowIcon() { return {" << image.width << ", " << image.height
        << ", PIXELS}; }\n";
    if (!out.flush()) {
      std::fprintf(stderr, "embed-icon: cannot write %s\n", temporary.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "embed-icon: cannot write %s\n", argv[2]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
