#pragma once
// A recorded run as an animated GIF that loops for ever. Every frame is exact: the 16
// colours of its palette at that moment (six-bit components widened as in the PNG), in
// the file's global colour table when they are the first frame's and in a table of the
// frame's own where they differ. Each frame after the first stores only the rectangle
// whose colours changed since the frame before, and in it leaves the pixels that kept
// their colour transparent; everything else stays from the frames before.
// The file is written safely (tools/SafeFile.h): it appears only once Finish() succeeds.
#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/Display.h"
#include "platform/headless/RecordingBackend.h"
#include "tools/SafeFile.h"

// The delay of frame `index` (from 0) in hundredths of a second: 3, 3, 4 over and over,
// which is exactly ten hundredths per three frames, 30 frames a second.
inline int FrameDelayHundredths(std::uint64_t index) { return index % 3 == 2 ? 4 : 3; }

class GifRecording : public FrameRecorder {
 public:
  explicit GifRecording(const std::string& path);
  ~GifRecording() override;
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // The temporary file could be made: frames can be taken.
  bool Opened() const { return file_.Stream() != nullptr; }
  void RecordFrame(const PixelGrid& pixels, const Palette& palette) override;
  // Ends the animation and puts the file in place; false when any step failed (nothing
  // is left behind then).
  bool Finish();
  // Why the file could not be made or written, in a few words (empty when nothing failed).
  const std::string& Failure() const { return file_.Failure(); }

 private:
  using Colours = std::array<GifColorType, PALETTE_SIZE>;

  void Start(const Colours& colours);

  SafeFile file_;
  GifFileType* gif_ = nullptr;
  bool failed_ = false;
  std::uint64_t frames_ = 0;
  Colours globalColours_{};
  Colours previousColours_{};
  PixelGrid previousPixels_{};
};
