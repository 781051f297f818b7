#pragma once
// Where the window draws the picture: one copy in each of its picture areas
// (platform/linux/Monitors.h), each placed inside its area by the screen-fit rule. Areas
// of one size share their scaling tables.
#include <memory>
#include <vector>

#include "platform/ScreenFit.h"
#include "platform/linux/Monitors.h"
#include "platform/linux/Scaling.h"

class PictureLayout {
 public:
  struct Place {
    // In the output's pixels: the fit's x and y include its area's corner.
    ScreenFit fit;
    std::shared_ptr<const PictureScaler> scaler;
  };

  PictureLayout(const std::vector<Rectangle>& areas, ScaleMode mode);

  const std::vector<Place>& Places() const { return places_; }

 private:
  std::vector<Place> places_;
};
