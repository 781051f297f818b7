#pragma once
// Whole-screen checks of the services fuzz target. They live in their own file, built
// without coverage feedback: they are not the code under test, and with feedback the
// fuzzer would spend most of its time on comparisons of its own.
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/Display.h"

struct ScreenBox {
  long left, top, right, bottom;  // inclusive, may reach beyond the screen
};

// The first pixel that changed from `before` to `now` outside `box` or to anything
// other than `attribute` (nullopt for any attribute 0..15).
std::optional<std::pair<int, int>> StrayChange(const PixelGrid& before, const PixelGrid& now, ScreenBox box,
                                               std::optional<std::uint8_t> attribute);

// Every on-screen pixel of `box` holds `attribute`.
bool BoxHolds(const PixelGrid& now, ScreenBox box, std::uint8_t attribute);

// Every pixel holds an attribute 0..15.
bool AllAttributesValid(const PixelGrid& now);
