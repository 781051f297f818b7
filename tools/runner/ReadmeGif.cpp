// Records the README's GIF: the eruption as the runner's --gif records it from cycle
// FIRST to cycle LAST, then DISSOLVE - 1 frames in which the last picture turns into the
// first a few pixels at a time. Two moments of an eruption never look alike (its
// particles are random), so a plain loop would jump; this way the step from each frame
// to the next, the loop's included, is about as large as an ordinary cycle's.
//   readme-gif FILE CLOCK FIRST LAST DISSOLVE
//   readme-gif --help
// with the README's keys (t t, z before cycle 1, x before cycle 2). Exit status 0, 1 when
// the file cannot be written or the two pictures' palettes differ, 2 on a usage error or
// counts beyond what the GIF can hold.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/headless/RecordingBackend.h"
#include "tools/runner/GifRecording.h"
#include "tools/runner/RunnerArguments.h"

namespace {

constexpr const char* USAGE =
    "usage: readme-gif FILE CLOCK FIRST LAST DISSOLVE\n"
    "Records eruption cycles FIRST to LAST (1 <= FIRST <= LAST) of clock reading CLOCK as the\n"
    "looping GIF FILE, then dissolves the last picture into the first in DISSOLVE steps.\n";

// A dissolve step turns at least one pixel, or it only repeats a frame.
constexpr std::uint64_t MOST_DISSOLVE_STEPS = std::uint64_t{SCREEN_WIDTH} * SCREEN_HEIGHT;
// Over half an hour at 30 frames a second, far beyond a picture for a page; the recorder
// also keeps its first frames in memory until it has chosen the file's colours.
constexpr std::uint64_t MOST_FRAMES = 65535;

// Passes every frame on and keeps the first and the last.
class KeepingEnds : public FrameRecorder {
 public:
  explicit KeepingEnds(FrameRecorder& next) : next_(next) {}
  void RecordFrame(const PixelGrid& pixels, const Palette& palette) override {
    if (!first_) first_.emplace(pixels, palette);
    last_ = {pixels, palette};
    next_.RecordFrame(pixels, palette);
  }
  using Picture = std::pair<PixelGrid, Palette>;
  const std::optional<Picture>& First() const { return first_; }
  const Picture& Last() const { return last_; }

 private:
  FrameRecorder& next_;
  std::optional<Picture> first_;
  Picture last_{};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return PrintOrFail("readme-gif", USAGE, Printed::Help);
  const auto clock = argc == 6 ? ParseClockReading(argv[2]) : std::nullopt;
  const auto first = argc == 6 ? ParseCount(argv[3]) : std::nullopt;
  const auto last = argc == 6 ? ParseCount(argv[4]) : std::nullopt;
  const auto dissolve = argc == 6 ? ParseCount(argv[5]) : std::nullopt;
  if (!clock || !first || !last || !dissolve || *first == 0 || *last < *first || *dissolve == 0) {
    std::fprintf(stderr, "usage: readme-gif FILE CLOCK FIRST LAST DISSOLVE\n");
    return 2;
  }
  if (*dissolve > MOST_DISSOLVE_STEPS || *last - *first + *dissolve > MOST_FRAMES) {
    std::fprintf(stderr, "readme-gif: at most %llu dissolve steps and %llu frames (LAST - FIRST + DISSOLVE)\n",
                 static_cast<unsigned long long>(MOST_DISSOLVE_STEPS), static_cast<unsigned long long>(MOST_FRAMES));
    return 2;
  }
  HeadlessScript script;
  script.startKeys = {KeyString::Character('t'), KeyString::Character('t')};
  script.cycleKeys = {{1, KeyString::Character('z')}, {2, KeyString::Character('x')}};
  const auto readings = ClockReadingsBeforeSeed(*clock);
  script.clockReadings.assign(readings.begin(), readings.end());
  script.stopAfterCycle = *last;

  GifRecording gif(argv[1]);
  if (!gif.Opened()) {
    std::fprintf(stderr, "readme-gif: cannot write %s: %s\n", ShownArgument(argv[1]).c_str(), gif.Failure().c_str());
    return 1;
  }
  KeepingEnds ends(gif);
  auto backend = std::make_unique<RecordingBackend>(std::move(script), RecordingStart::AtCycle(*first), ends);
  auto program = std::make_unique<Program>(*backend);
  try {
    program->Run();
  } catch (const RunStopped&) {
  }
  backend->RunEnds();
  if (!ends.First() || ends.First()->second != ends.Last().second) {
    std::fprintf(stderr, "readme-gif: the first and the last picture differ in palette\n");
    return 1;
  }
  // The pixels where the two pictures differ, in an order that scatters them.
  const PixelGrid& from = ends.Last().first;
  const PixelGrid& to = ends.First()->first;
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] != to[i]) differing.push_back(i);
  }
  std::shuffle(differing.begin(), differing.end(), std::mt19937(1));
  PixelGrid between = from;
  for (std::uint64_t step = 1; step < *dissolve; ++step) {
    const std::size_t until = differing.size() * step / *dissolve;
    for (std::size_t k = differing.size() * (step - 1) / *dissolve; k < until; ++k) {
      between[differing[k]] = to[differing[k]];
    }
    gif.RecordFrame(between, ends.Last().second);
  }
  if (!gif.Finish()) {
    std::fprintf(stderr, "readme-gif: cannot write %s: %s\n", ShownArgument(argv[1]).c_str(), gif.Failure().c_str());
    return 1;
  }
  std::printf("%s: cycles %llu to %llu, %zu pixels dissolved in %llu steps\n", argv[1],
              static_cast<unsigned long long>(*first), static_cast<unsigned long long>(*last), differing.size(),
              static_cast<unsigned long long>(*dissolve));
  return 0;
}
