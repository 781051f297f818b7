#pragma once
// Small fixtures shared by the tests: a fresh headless run and a readable pixel check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Program.h"
#include "platform/headless/HeadlessBackend.h"

// A program on its own headless backend, screen in graphics mode, random source in its
// initial state.
struct HeadlessRun {
  explicit HeadlessRun(HeadlessScript script = {})
      : backend(std::move(script)), program(std::make_unique<Program>(backend)) {
    display().SetGraphicsMode();
  }
  Services& services() { return program->services; }
  Display& display() { return program->services.display; }
  Keyboard& keyboard() { return program->services.keyboard; }
  RandomSource& random() { return program->services.random; }

  HeadlessBackend backend;
  std::unique_ptr<Program> program;
};

inline std::string Pixel(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

#include "platform/Font.h"

// Reads a text row back from the screen by matching each cell against the font: any
// non-zero pixel counts as ink. A cell that matches no glyph reads as '#'.
inline std::string TextOnRow(const Display& display, int row) {
  std::string text;
  for (int column = 1; column <= TEXT_COLUMNS; ++column) {
    char found = '#';
    for (int character = FONT_FIRST_CHARACTER; character <= FONT_LAST_CHARACTER; ++character) {
      const GlyphRows& glyph = Glyph(static_cast<std::uint8_t>(character));
      bool same = true;
      for (int y = 0; y < CELL_HEIGHT && same; ++y) {
        for (int x = 0; x < CELL_WIDTH && same; ++x) {
          const bool ink = display.GetPixel(static_cast<std::int16_t>((column - 1) * CELL_WIDTH + x),
                                            static_cast<std::int16_t>((row - 1) * CELL_HEIGHT + y)) != 0;
          same = ink == (((glyph[y] >> (7 - x)) & 1) != 0);
        }
      }
      if (same) {
        found = static_cast<char>(character);
        break;
      }
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
