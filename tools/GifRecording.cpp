#include "tools/GifRecording.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace {

constexpr int COLOUR_RESOLUTION_BITS = 8;
// A frame's pixel value while it waits: the attribute, plus AS_IT_WAS where the pixel
// shows the colour it showed already. Those become the frame's transparent index, or,
// where the frame draws every index its table has, the attribute's own.
constexpr GifPixelType AS_IT_WAS = PALETTE_SIZE;
constexpr int VALUES = 2 * PALETTE_SIZE;
// In a grid translated to a new palette, a pixel whose colour the new palette lacks: it
// differs from every attribute.
constexpr std::uint8_t NO_ATTRIBUTE = 0x80;
// About 20 s of an eruption's frames, or the painting's.
constexpr std::size_t MOST_WAITING_PIXELS = std::size_t{64} << 20;

int WriteToStream(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* stream = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), stream));
}

GifColorType GifColour(DeviceColour colour) { return {RedOf(colour), GreenOf(colour), BlueOf(colour)}; }

// line[x] = now[x], plus AS_IT_WAS where it equals before[x]; `now` holds attributes
// 0..15. Eight pixels at a time: this runs over every pixel of every frame's area.
void MarkUnchanged(const std::uint8_t* before, const std::uint8_t* now, int width, GifPixelType* line) {
  constexpr std::uint64_t LOW_BITS = 0x0101010101010101u;
  constexpr int WORD = sizeof(std::uint64_t);
  int x = 0;
  for (; x + WORD <= width; x += WORD) {
    std::uint64_t wordBefore, wordNow;
    std::memcpy(&wordBefore, before + x, WORD);
    std::memcpy(&wordNow, now + x, WORD);
    // Bit 0 of each byte becomes the OR of that byte's eight bits of difference.
    std::uint64_t differ = wordBefore ^ wordNow;
    differ |= differ >> 4;
    differ |= differ >> 2;
    differ |= differ >> 1;
    const std::uint64_t marked = wordNow | (~differ & LOW_BITS) * AS_IT_WAS;
    std::memcpy(line + x, &marked, WORD);
  }
  for (; x < width; ++x) line[x] = static_cast<GifPixelType>(now[x] | (before[x] == now[x] ? AS_IT_WAS : 0));
}

bool KeepsPixels(std::uint32_t values) { return (values >> PALETTE_SIZE) != 0; }
// The attributes the frame must draw: those of its changed pixels.
std::uint32_t Changed(std::uint32_t values) { return values & ((1u << PALETTE_SIZE) - 1); }

// How one frame is written: its own colours if any, its transparent index, and its index
// per waiting value.
struct FrameLayout {
  std::optional<std::vector<GifColorType>> ownColours;
  int transparent = NO_TRANSPARENT_COLOR;
  std::array<GifPixelType, VALUES> index{};
};

FrameLayout Layout(std::uint32_t values, const DeviceColours& colours, const DeviceColours& global) {
  FrameLayout layout;
  if (colours == global) {
    for (int v = 0; v < VALUES; ++v) layout.index[v] = static_cast<GifPixelType>(v % PALETTE_SIZE);
    // Any attribute the frame does not draw can stand for "as it was".
    const std::uint32_t free = ~Changed(values) & ((1u << PALETTE_SIZE) - 1);
    if (KeepsPixels(values) && free != 0) {
      layout.transparent = std::countr_zero(free);
      for (int a = 0; a < PALETTE_SIZE; ++a) layout.index[AS_IT_WAS + a] = static_cast<GifPixelType>(layout.transparent);
    }
    return layout;
  }
  // The frame's own table: each colour it draws once, then the transparent index.
  std::vector<GifColorType> table;
  std::array<DeviceColour, PALETTE_SIZE> listed{};
  const std::uint32_t changed = Changed(values);
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    if (!((changed >> a) & 1)) continue;
    const auto end = listed.begin() + static_cast<std::ptrdiff_t>(table.size());
    const auto found = std::find(listed.begin(), end, colours[a]);
    layout.index[a] = static_cast<GifPixelType>(found - listed.begin());
    if (found == end) {
      listed[table.size()] = colours[a];
      table.push_back(GifColour(colours[a]));
    }
  }
  if (KeepsPixels(values)) {
    layout.transparent = static_cast<int>(table.size());
    for (int a = 0; a < PALETTE_SIZE; ++a) layout.index[AS_IT_WAS + a] = static_cast<GifPixelType>(layout.transparent);
  }
  // A table holds a power of two of entries, at least two.
  const std::size_t needed = table.size() + (KeepsPixels(values) ? 1 : 0);
  table.resize(std::max<std::size_t>(2, std::bit_ceil(needed)), GifColorType{0, 0, 0});
  layout.ownColours = std::move(table);
  return layout;
}

// The bytes a frame's own colour table takes, 0 in the global colours.
std::size_t TableBytes(std::uint32_t values, const DeviceColours& colours, const DeviceColours& global) {
  if (colours == global) return 0;
  return 3 * Layout(values, colours, global).ownColours->size();
}

bool PutFrame(GifFileType* gif, const ScreenArea& area, const FrameLayout& layout,
              const std::vector<GifPixelType>& indices, int delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = layout.transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) return false;

  ColorMapObject* map = nullptr;
  if (layout.ownColours) {
    map = GifMakeMapObject(static_cast<int>(layout.ownColours->size()), layout.ownColours->data());
    if (!map) return false;
  }
  const bool described =
      EGifPutImageDesc(gif, area.firstX, area.firstY, area.Width(), area.Height(), false, map) != GIF_ERROR;
  if (map) GifFreeMapObject(map);
  // giflib takes the pixels as writable, though it only reads them.
  return described && EGifPutLine(gif, const_cast<GifPixelType*>(indices.data()),
                                  static_cast<int>(indices.size())) != GIF_ERROR;
}

}  // namespace

GifRecording::GifRecording(const std::string& path) : file_(path) {
  if (!Opened()) return;
  int error = 0;
  gif_ = EGifOpen(file_.Stream(), WriteToStream, &error);
  if (!gif_) failed_ = true;
}

GifRecording::~GifRecording() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifRecording::Start() {
  started_ = true;
  // The palette whose frames would otherwise carry the most bytes of tables.
  std::size_t best = 0, bestBytes = SIZE_MAX;
  for (std::size_t candidate = 0; candidate < palettes_.size(); ++candidate) {
    std::size_t bytes = 0;
    for (const Frame& frame : waiting_) bytes += TableBytes(frame.values, palettes_[frame.palette], palettes_[candidate]);
    if (bytes < bestBytes) {
      best = candidate;
      bestBytes = bytes;
    }
  }
  globalColours_ = palettes_[best];
  std::array<GifColorType, PALETTE_SIZE> table{};
  std::transform(globalColours_.begin(), globalColours_.end(), table.begin(), GifColour);
  ColorMapObject* map = GifMakeMapObject(PALETTE_SIZE, table.data());
  EGifSetGifVersion(gif_, true);
  failed_ = !map || EGifPutScreenDesc(gif_, SCREEN_WIDTH, SCREEN_HEIGHT, COLOUR_RESOLUTION_BITS, 0, map) == GIF_ERROR;
  if (map) GifFreeMapObject(map);
  // Loop for ever: the application extension every viewer reads, with a count of 0.
  static const GifByteType LOOP_APPLICATION[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LOOP_FOR_EVER[] = {1, 0, 0};
  failed_ = failed_ || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof LOOP_APPLICATION, LOOP_APPLICATION) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof LOOP_FOR_EVER, LOOP_FOR_EVER) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR;
  for (Frame& frame : waiting_) Put(frame);
  waiting_ = {};
}

void GifRecording::Put(Frame& frame) {
  if (failed_) return;
  const FrameLayout layout = Layout(frame.values, palettes_[frame.palette], globalColours_);
  for (GifPixelType& value : frame.pixels) value = layout.index[value];
  failed_ = !PutFrame(gif_, frame.area, layout, frame.pixels, FrameDelayHundredths(framesPut_));
  ++framesPut_;
}

const PixelGrid& GifRecording::Before(const DeviceColours& colours) {
  if (colours == previousColours_) return previousPixels_;
  // Each old attribute as the new attribute of the same colour, if there is one.
  std::array<std::uint8_t, 256> sameColour{};
  sameColour.fill(NO_ATTRIBUTE);
  for (int old = 0; old < PALETTE_SIZE; ++old) {
    const auto found = std::find(colours.begin(), colours.end(), previousColours_[old]);
    if (found != colours.end()) sameColour[old] = static_cast<std::uint8_t>(found - colours.begin());
  }
  std::transform(previousPixels_.begin(), previousPixels_.end(), translated_.begin(),
                 [&sameColour](std::uint8_t attribute) { return sameColour[attribute]; });
  return translated_;
}

void GifRecording::KeepShown(const PixelGrid& pixels, const DeviceColours& colours, const ScreenArea& area) {
  if (framesTaken_ > 0 && colours == previousColours_) {
    // With one palette the attributes outside the area are the same as before, and
    // copying the whole screen per frame would cost about as much as encoding the area.
    for (int y = area.firstY; y <= area.lastY; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(area.firstX);
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(start), area.Width(),
                  previousPixels_.begin() + static_cast<std::ptrdiff_t>(start));
    }
  } else {
    previousPixels_ = pixels;
  }
  previousColours_ = colours;
}

void GifRecording::RecordFrame(const PixelGrid& pixels, const Palette& palette) {
  if (!gif_ || failed_) return;
  const DeviceColours colours = ToDeviceColours(palette);
  const PixelGrid* before = framesTaken_ > 0 ? &Before(colours) : nullptr;
  Frame frame;
  frame.area = before ? ChangedArea(pixels, *before) : WHOLE_SCREEN;
  // A frame that changes nothing still takes its place in time: one pixel, as it was.
  if (frame.area.Empty()) frame.area = {0, 0, 0, 0};
  const ScreenArea& area = frame.area;
  const int width = area.Width();
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.Height()));
  GifPixelType* line = frame.pixels.data();
  for (int y = area.firstY; y <= area.lastY; ++y, line += width) {
    const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(area.firstX);
    if (before) {
      MarkUnchanged(before->data() + start, pixels.data() + start, width, line);
    } else {
      std::copy_n(pixels.data() + start, width, line);
    }
    for (int x = 0; x < width; ++x) frame.values |= 1u << line[x];
  }
  KeepShown(pixels, colours, area);
  ++framesTaken_;
  if (started_) {
    palettes_.assign(1, colours);
    Put(frame);
    return;
  }
  auto known = std::find(palettes_.begin(), palettes_.end(), colours);
  if (known == palettes_.end()) known = palettes_.insert(palettes_.end(), colours);
  frame.palette = static_cast<std::size_t>(known - palettes_.begin());
  waitingPixels_ += frame.pixels.size();
  waiting_.push_back(std::move(frame));
  if (waitingPixels_ > MOST_WAITING_PIXELS) Start();
}

bool GifRecording::Finish() {
  if (!gif_) return false;
  if (!started_ && !waiting_.empty()) Start();
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  if (failed_ || !closed || framesTaken_ == 0) file_.Fail();
  return file_.Commit();
}
