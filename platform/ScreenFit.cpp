#include "platform/ScreenFit.h"

#include <algorithm>

#include "platform/Display.h"

namespace {

// Whole scaling stays the choice while it fills this share of the limiting dimension.
constexpr int WHOLE_ENOUGH_PERCENT = 85;

// Ceiling of a / b for positive numbers.
int DivideUp(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

ScreenFit Centred(int outputWidth, int outputHeight, int wholeFactor, int width, int height) {
  return {wholeFactor, (outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace

std::optional<ScaleMode> ScaleModeNamed(std::string_view name) {
  if (name == "whole") return ScaleMode::Whole;
  if (name == "fill") return ScaleMode::Fill;
  return std::nullopt;
}

bool ScreenFit::Whole() const { return width == SCREEN_WIDTH * wholeFactor && height == SCREEN_HEIGHT * wholeFactor; }

ScreenFit FitScreen(int outputWidth, int outputHeight, ScaleMode mode) {
  outputWidth = std::max(outputWidth, 1);
  outputHeight = std::max(outputHeight, 1);
  // The limiting dimension is the one the picture reaches first as it grows.
  const bool widthLimits =
      static_cast<long long>(outputWidth) * SCREEN_HEIGHT <= static_cast<long long>(outputHeight) * SCREEN_WIDTH;
  const int whole = std::min(outputWidth / SCREEN_WIDTH, outputHeight / SCREEN_HEIGHT);

  const bool wholeFillsEnough =
      widthLimits ? 100LL * whole * SCREEN_WIDTH >= static_cast<long long>(WHOLE_ENOUGH_PERCENT) * outputWidth
                  : 100LL * whole * SCREEN_HEIGHT >= static_cast<long long>(WHOLE_ENOUGH_PERCENT) * outputHeight;
  const bool useWhole = whole >= 1 && (mode == ScaleMode::Whole || (mode == ScaleMode::Automatic && wholeFillsEnough));
  if (useWhole) return Centred(outputWidth, outputHeight, whole, SCREEN_WIDTH * whole, SCREEN_HEIGHT * whole);

  // Fill the limiting dimension, keeping the picture's 4 : 3 to the whole pixel below, as
  // the web page does (web/fit.mjs), so that both show the same size.
  const int width = widthLimits ? outputWidth : static_cast<int>(4LL * outputHeight / 3);
  const int height = widthLimits ? static_cast<int>(3LL * outputWidth / 4) : outputHeight;
  // The smallest whole factor whose image is at least as large as the target; below
  // the picture's own size that is the picture itself.
  const int factor = std::max({1, DivideUp(width, SCREEN_WIDTH), DivideUp(height, SCREEN_HEIGHT)});
  return Centred(outputWidth, outputHeight, factor, std::max(width, 1), std::max(height, 1));
}
