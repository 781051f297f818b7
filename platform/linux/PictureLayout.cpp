/*
 * Builds the places in the order of the areas, making a scaler only for a size not met before.
 */
#include "platform/linux/PictureLayout.h"

PictureLayout::PictureLayout(const std::vector<Rectangle>& areas, ScaleMode mode) {
  for (const Rectangle& area : areas) {
    ScreenFit fit = FitScreen(area.width, area.height, mode);
    std::shared_ptr<const PictureScaler> scaler;
    for (const Place& place : places_) {
      if (place.fit.width == fit.width && place.fit.height == fit.height) scaler = place.scaler;
    }
    if (!scaler) scaler = std::make_shared<const PictureScaler>(fit);
    // The corner is added last, since sharing compares sizes alone.
    fit.x += area.x;
    fit.y += area.y;
    places_.push_back({fit, std::move(scaler)});
  }
}
