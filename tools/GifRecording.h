#pragma once
// A recorded run as an animated GIF that loops for ever. Every frame is exact: the 16
// colours of its palette at that moment (as the window shows them, platform/ShownScreen.h),
// in the file's 16-entry global colour table when they are the first frame's, and where
// they differ in a table of the frame's own holding only the colours the frame draws.
// Each frame after the first stores only the rectangle whose colours changed since the
// frame before, and in it leaves the pixels that kept their colour transparent, through
// an index the frame does not draw with; everything else stays from the frames before.
// The file is written safely (tools/SafeFile.h): it appears only once Finish() succeeds.
#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/ShownScreen.h"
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

 private:
  void Start(const DeviceColours& colours);
  // The screen as it was, in the attributes of `colours`: what frame `pixels` leaves
  // transparent. The last frame's own grid while the palette stays.
  const PixelGrid& Before(const DeviceColours& colours);
  void KeepShown(const PixelGrid& pixels, const DeviceColours& colours, const ScreenArea& area);

  SafeFile file_;
  GifFileType* gif_ = nullptr;
  bool failed_ = false;
  std::uint64_t frames_ = 0;
  DeviceColours globalColours_{};
  DeviceColours previousColours_{};
  PixelGrid previousPixels_{};
  PixelGrid translated_{};
  std::vector<GifPixelType> indices_;  // the frame's area, row after row
};
