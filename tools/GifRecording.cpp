#include "tools/GifRecording.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace {

constexpr int COLOUR_RESOLUTION_BITS = 8;
// While a frame is put together, a pixel that shows the colour it showed already. It
// becomes the frame's transparent index, or, where the frame draws all 16 colours, the
// pixel's own attribute.
constexpr GifPixelType UNCHANGED = PALETTE_SIZE;
// In a grid translated to a new palette, a pixel whose colour the new palette lacks: it
// differs from every attribute.
constexpr std::uint8_t NO_ATTRIBUTE = 0x80;

int WriteToStream(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* stream = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), stream));
}

GifColorType GifColour(DeviceColour colour) { return {RedOf(colour), GreenOf(colour), BlueOf(colour)}; }

// line[x] = now[x], or UNCHANGED where it equals before[x]; `now` holds attributes 0..15.
// Eight pixels at a time: this runs over every pixel of every frame's area.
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
    const std::uint64_t keep = (differ & LOW_BITS) * 0xFF;
    const std::uint64_t marked = (wordNow & keep) | (LOW_BITS * UNCHANGED & ~keep);
    std::memcpy(line + x, &marked, WORD);
  }
  for (; x < width; ++x) line[x] = before[x] == now[x] ? UNCHANGED : now[x];
}

// How one frame is written: its place, its own colours if any, and its index per
// attribute (UNCHANGED included).
struct FrameLayout {
  ScreenArea area;
  std::optional<std::vector<GifColorType>> ownColours;
  int transparent = NO_TRANSPARENT_COLOR;
  std::array<GifPixelType, PALETTE_SIZE + 1> index{};
};

// `drawn` has bit a set for each attribute a the frame draws, bit UNCHANGED where it
// leaves pixels as they were.
FrameLayout Layout(const ScreenArea& area, std::uint32_t drawn, const DeviceColours& colours,
                   const DeviceColours& global) {
  FrameLayout layout;
  layout.area = area;
  const bool keeps = (drawn >> UNCHANGED) & 1;
  if (colours == global) {
    for (int a = 0; a < PALETTE_SIZE; ++a) layout.index[a] = static_cast<GifPixelType>(a);
    // Any attribute the frame does not draw can stand for "as it was".
    const std::uint32_t free = ~drawn & ((1u << PALETTE_SIZE) - 1);
    if (keeps && free != 0) {
      layout.transparent = std::countr_zero(free);
      layout.index[UNCHANGED] = static_cast<GifPixelType>(layout.transparent);
    }
    return layout;
  }
  // The frame's own table: each colour it draws once, then the transparent index.
  std::vector<GifColorType> table;
  std::array<DeviceColour, PALETTE_SIZE> listed{};
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    if (!((drawn >> a) & 1)) continue;
    const auto found = std::find(listed.begin(), listed.begin() + table.size(), colours[a]);
    layout.index[a] = static_cast<GifPixelType>(found - listed.begin());
    if (found == listed.begin() + table.size()) {
      listed[table.size()] = colours[a];
      table.push_back(GifColour(colours[a]));
    }
  }
  if (keeps) {
    layout.transparent = static_cast<int>(table.size());
    layout.index[UNCHANGED] = static_cast<GifPixelType>(layout.transparent);
  }
  // A table holds a power of two of entries, at least two.
  const std::size_t needed = table.size() + (keeps ? 1 : 0);
  table.resize(std::max<std::size_t>(2, std::bit_ceil(needed)), GifColorType{0, 0, 0});
  layout.ownColours = std::move(table);
  return layout;
}

bool PutFrame(GifFileType* gif, const FrameLayout& layout, const std::vector<GifPixelType>& indices, int delay) {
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
  const int width = layout.area.Width();
  const int height = layout.area.Height();
  const bool described =
      EGifPutImageDesc(gif, layout.area.firstX, layout.area.firstY, width, height, false, map) != GIF_ERROR;
  if (map) GifFreeMapObject(map);
  // giflib takes the pixels as writable, though it only reads them.
  return described && EGifPutLine(gif, const_cast<GifPixelType*>(indices.data()), width * height) != GIF_ERROR;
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

void GifRecording::Start(const DeviceColours& colours) {
  globalColours_ = colours;
  std::array<GifColorType, PALETTE_SIZE> table{};
  std::transform(colours.begin(), colours.end(), table.begin(), GifColour);
  ColorMapObject* map = GifMakeMapObject(PALETTE_SIZE, table.data());
  EGifSetGifVersion(gif_, true);
  failed_ = !map || EGifPutScreenDesc(gif_, SCREEN_WIDTH, SCREEN_HEIGHT, COLOUR_RESOLUTION_BITS, 0, map) == GIF_ERROR;
  if (map) GifFreeMapObject(map);
  if (failed_) return;
  // Loop for ever: the application extension every viewer reads, with a count of 0.
  static const GifByteType LOOP_APPLICATION[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LOOP_FOR_EVER[] = {1, 0, 0};
  failed_ = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof LOOP_APPLICATION, LOOP_APPLICATION) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof LOOP_FOR_EVER, LOOP_FOR_EVER) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR;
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
  if (frames_ > 0 && colours == previousColours_) {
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
  if (frames_ == 0) Start(colours);
  if (failed_) return;
  const PixelGrid* before = frames_ > 0 ? &Before(colours) : nullptr;
  ScreenArea area = before ? ChangedArea(pixels, *before) : WHOLE_SCREEN;
  // A frame that changes nothing still takes its place in time: one pixel, as it was.
  if (area.Empty()) area = {0, 0, 0, 0};

  const int width = area.Width();
  indices_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.Height()));
  std::uint32_t drawn = 0;
  GifPixelType* line = indices_.data();
  for (int y = area.firstY; y <= area.lastY; ++y, line += width) {
    const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(area.firstX);
    if (before) {
      MarkUnchanged(before->data() + start, pixels.data() + start, width, line);
    } else {
      std::copy_n(pixels.data() + start, width, line);
    }
    for (int x = 0; x < width; ++x) drawn |= 1u << line[x];
  }
  const FrameLayout layout = Layout(area, drawn, colours, globalColours_);
  if (layout.transparent == NO_TRANSPARENT_COLOR && ((drawn >> UNCHANGED) & 1)) {
    // All 16 colours drawn and no index left for "as it was": those pixels are written
    // as they are, which shows the same colour.
    line = indices_.data();
    for (int y = area.firstY; y <= area.lastY; ++y, line += width) {
      std::copy_n(pixels.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(area.firstX),
                  width, line);
    }
  }
  for (GifPixelType& index : indices_) index = layout.index[index];
  failed_ = !PutFrame(gif_, layout, indices_, FrameDelayHundredths(frames_));
  KeepShown(pixels, colours, area);
  ++frames_;
}

bool GifRecording::Finish() {
  if (!gif_) return false;
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  if (failed_ || !closed || frames_ == 0) file_.Fail();
  return file_.Commit();
}
