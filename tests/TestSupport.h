#pragma once
// Small fixtures shared by the tests: a fresh headless run and a readable pixel check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Program.h"
#include "platform/HeadlessBackend.h"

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
