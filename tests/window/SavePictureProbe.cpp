// Saves one picture as F12 does, through the window's own saver, and prints its outcome
// as the window would tell it: "saved PATH" or "not saved: PATH: REASON". Used by
// two-savers, which races two of these for one name.
//   save-picture-probe MOMENT      (seconds since the epoch the picture is named after)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/linux/PictureSaver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save-picture-probe MOMENT\n");
    return 2;
  }
  PictureToSave picture;
  picture.reading = 45000.5f;
  picture.moment = static_cast<std::time_t>(std::strtoll(argv[1], nullptr, 10));
  picture.places = PicturePlaces::FromEnvironment();
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i % 16);
  PictureSaver saver;
  saver.Save(picture);
  // The window looks again at every turn of its loop; the probe has nothing else to do.
  for (;;) {
    for (const SaveOutcome& outcome : saver.TakeOutcomes()) {
      if (outcome.saved) {
        std::printf("saved %s\n", outcome.path.c_str());
        return 0;
      }
      std::printf("not saved: %s: %s\n", outcome.path.c_str(), outcome.reason.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
