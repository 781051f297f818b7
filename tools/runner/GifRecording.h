#pragma once
// A recorded run as an animated GIF that loops for ever. Every frame is exact: the 16
// colours of its palette at that moment, as the window shows them (platform/ShownScreen.h).
// The file's colour table holds every colour the first frames draw (up to two palettes'
// worth), most used first, and a frame's codes reach only the highest index it uses; a
// frame drawing a colour the file's table lacks has a table of its own, of the smallest
// size that holds the colours it draws.
// Each frame after the first stores only the rectangle whose colours changed since the
// frame before, and in it leaves the pixels that kept their colour transparent, through
// an index the frame does not draw with; everything else stays from the frames before.
// The file is written safely (platform/files/SafeFile.h): it appears only once Finish() succeeds.
#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/ShownScreen.h"
#include "platform/headless/RecordingBackend.h"
#include "platform/files/SafeFile.h"

// The delay of frame `index` (from 0) in hundredths of a second: 3, 3, 4 over and over,
// which is exactly ten hundredths per three frames, 30 frames a second.
inline int FrameDelayHundredths(std::uint64_t index) { return index % 3 == 2 ? 4 : 3; }

class GifRecording : public FrameRecorder {
 public:
  // The first frames wait until they hold `waitingPixels` pixels (by default about 20 s
  // of an eruption, or the whole painting), so that the file's colours are those they draw.
  explicit GifRecording(const std::string& path, std::size_t waitingPixels = DEFAULT_WAITING_PIXELS);
  static constexpr std::size_t DEFAULT_WAITING_PIXELS = std::size_t{64} << 20;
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
  // A frame taken but not yet written: its area, the palette it shows, and per pixel its
  // attribute, plus AS_IT_WAS where it shows the colour it showed already.
  struct Frame {
    ScreenArea area;
    std::size_t palette = 0;   // in palettes_
    std::uint32_t values = 0;  // bit v set when some pixel holds value v
    std::vector<GifPixelType> pixels;
  };

  // The screen as it was, in the attributes of `colours`: what frame `pixels` leaves
  // transparent. The last frame's own grid while the palette stays.
  const PixelGrid& Before(const DeviceColours& colours);
  void KeepShown(const PixelGrid& pixels, const DeviceColours& colours, const ScreenArea& area);
  // Chooses the global colours for the frames so far, writes the file's start and them.
  void Start();
  void Put(Frame& frame);

  SafeFile file_;
  GifFileType* gif_ = nullptr;
  bool started_ = false;
  bool failed_ = false;
  std::uint64_t framesTaken_ = 0;
  std::uint64_t framesPut_ = 0;
  // The first frames, until they hold mostWaitingPixels_; the rest are written as they
  // come.
  std::vector<Frame> waiting_;
  std::size_t waitingPixels_ = 0;
  std::size_t mostWaitingPixels_;
  std::vector<DeviceColours> palettes_;
  std::vector<DeviceColour> globalColours_;
  int globalSize_ = 0;  // entries of the file's table: a power of two
  DeviceColours previousColours_{};
  PixelGrid previousPixels_{};
  PixelGrid translated_{};
};
