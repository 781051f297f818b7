#include "tools/runner/GifRecording.h"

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
// Two palettes' worth; a frame drawing a colour beyond them has a table of its own.
constexpr std::size_t MOST_GLOBAL_COLOURS = 2 * PALETTE_SIZE;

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

// The attributes the frame must draw: those of its changed pixels.
std::uint32_t Changed(std::uint32_t values) { return values & ((1u << PALETTE_SIZE) - 1); }

// How one frame is written: its own colours if any, its transparent index, its index per
// waiting value, and the bits of its codes.
struct FrameLayout {
  std::optional<std::vector<GifColorType>> ownColours;
  int transparent = NO_TRANSPARENT_COLOR;
  std::array<GifPixelType, VALUES> index{};
  int bitsPerPixel = 2;
};

// The index of `colour` in `table`, or the table's size.
int Find(const std::vector<DeviceColour>& table, DeviceColour colour) {
  return static_cast<int>(std::find(table.begin(), table.end(), colour) - table.begin());
}

// The least bits that hold index `highest`: 2 at the least, as GIF's codes need.
int BitsFor(int highest) { return std::max(2, static_cast<int>(std::bit_width(static_cast<unsigned>(highest)))); }

// `global` holds the file's colours, `globalSize` entries of them in the file (a power
// of two: entries past `global` are free).
FrameLayout Layout(std::uint32_t values, const DeviceColours& colours, const std::vector<DeviceColour>& global,
                   int globalSize) {
  FrameLayout layout;
  const std::uint32_t changed = Changed(values);
  const std::uint32_t kept = values >> PALETTE_SIZE;
  const std::uint32_t all = changed | kept;
  bool inGlobal = true;
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    if ((all >> a) & 1) inGlobal = inGlobal && Find(global, colours[a]) < static_cast<int>(global.size());
  }
  // The colours the frame's indices stand for: the file's, or a table of the frame's own
  // listing each colour it draws once.
  std::vector<DeviceColour> own;
  if (!inGlobal) {
    for (int a = 0; a < PALETTE_SIZE; ++a) {
      if (((changed >> a) & 1) && Find(own, colours[a]) == static_cast<int>(own.size())) own.push_back(colours[a]);
    }
  }
  const std::vector<DeviceColour>& table = inGlobal ? global : own;
  std::uint32_t drawn = 0;  // the table's indices the changed pixels use
  int highest = 0;
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    const int at = Find(table, colours[a]);
    layout.index[a] = static_cast<GifPixelType>(at < static_cast<int>(table.size()) ? at : 0);
    if ((changed >> a) & 1) {
      drawn |= 1u << at;
      highest = std::max(highest, at);
    }
  }
  const int size = inGlobal ? globalSize : static_cast<int>(std::bit_ceil(own.size() + 1));
  // Any index the changed pixels do not use can stand for "as it was".
  int free = 0;
  while (free < size && ((drawn >> free) & 1)) ++free;
  const bool leaves = kept != 0 && free < size;
  if (leaves) {
    layout.transparent = free;
    highest = std::max(highest, free);
  } else {
    // No index to spare: pixels as they were show their own colour.
    for (int a = 0; a < PALETTE_SIZE; ++a) {
      if ((kept >> a) & 1) highest = std::max(highest, static_cast<int>(layout.index[a]));
    }
  }
  layout.bitsPerPixel = BitsFor(highest);
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    layout.index[AS_IT_WAS + a] = leaves ? static_cast<GifPixelType>(layout.transparent) : layout.index[a];
  }
  if (!inGlobal) {
    std::vector<GifColorType> entries(std::size_t{1} << layout.bitsPerPixel, GifColorType{0, 0, 0});
    std::transform(own.begin(), own.end(), entries.begin(), GifColour);
    layout.ownColours = std::move(entries);
  }
  return layout;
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
  // giflib sizes a frame's codes by its colour table; in the file's table they need only
  // reach the highest index this frame uses.
  const int globalBits = gif->SColorMap->BitsPerPixel;
  if (!map) gif->SColorMap->BitsPerPixel = layout.bitsPerPixel;
  const bool described =
      EGifPutImageDesc(gif, area.firstX, area.firstY, area.Width(), area.Height(), false, map) != GIF_ERROR;
  gif->SColorMap->BitsPerPixel = globalBits;
  if (map) GifFreeMapObject(map);
  // giflib takes the pixels as writable, though it only reads them.
  return described && EGifPutLine(gif, const_cast<GifPixelType*>(indices.data()),
                                  static_cast<int>(indices.size())) != GIF_ERROR;
}

}  // namespace

GifRecording::GifRecording(const std::string& path, std::size_t waitingPixels)
    : file_(path), mostWaitingPixels_(waitingPixels) {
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
  // The file's colours: every colour the waiting frames draw, those drawn by the most
  // frames first, so that a frame's indices stay small and its codes short.
  std::vector<std::pair<std::size_t, DeviceColour>> uses;
  for (const Frame& frame : waiting_) {
    for (int a = 0; a < PALETTE_SIZE; ++a) {
      if (!((frame.values >> a) & 1)) continue;
      const DeviceColour colour = palettes_[frame.palette][a];
      auto known = std::find_if(uses.begin(), uses.end(), [colour](const auto& use) { return use.second == colour; });
      if (known == uses.end()) known = uses.insert(uses.end(), {0, colour});
      ++known->first;
    }
  }
  std::stable_sort(uses.begin(), uses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (uses.size() > MOST_GLOBAL_COLOURS) uses.resize(MOST_GLOBAL_COLOURS);
  for (const auto& use : uses) globalColours_.push_back(use.second);
  globalSize_ = static_cast<int>(std::bit_ceil(std::max<std::size_t>(2, globalColours_.size())));
  std::vector<GifColorType> table(static_cast<std::size_t>(globalSize_), GifColorType{0, 0, 0});
  std::transform(globalColours_.begin(), globalColours_.end(), table.begin(), GifColour);
  ColorMapObject* map = GifMakeMapObject(globalSize_, table.data());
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
  const FrameLayout layout = Layout(frame.values, palettes_[frame.palette], globalColours_, globalSize_);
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
  if (waitingPixels_ >= mostWaitingPixels_) Start();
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
