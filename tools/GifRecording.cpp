#include "tools/GifRecording.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int COLOUR_RESOLUTION_BITS = 8;
// Pixels of a frame's area that show the colour they showed already are left transparent:
// runs of them cost the encoder and the file next to nothing. The index after the 16
// colours stands for them, so every colour table holds 32 entries.
constexpr GifPixelType UNCHANGED = PALETTE_SIZE;
constexpr int TABLE_SIZE = 2 * PALETTE_SIZE;

int WriteToStream(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* stream = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), stream));
}

bool SameColour(const GifColorType& a, const GifColorType& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

using Colours = std::array<GifColorType, PALETTE_SIZE>;

ColorMapObject* ColourTable(const Colours& colours) {
  std::array<GifColorType, TABLE_SIZE> table{};
  std::copy(colours.begin(), colours.end(), table.begin());
  return GifMakeMapObject(TABLE_SIZE, table.data());
}

// A rectangle of the screen; width 0 when empty.
struct Area {
  int left = 0, top = 0, width = 0, height = 0;
};

// The first and the last column of a row where the attributes differ, eight at a time:
// most rows and most of a changed row are as they were. False when the rows are equal.
bool DifferingColumns(const std::uint8_t* before, const std::uint8_t* now, int& first, int& last) {
  constexpr int WORD = sizeof(std::uint64_t);
  static_assert(SCREEN_WIDTH % WORD == 0);
  auto wordAt = [](const std::uint8_t* row, int x) {
    std::uint64_t word;
    std::memcpy(&word, row + x, WORD);
    return word;
  };
  if (std::memcmp(before, now, SCREEN_WIDTH) == 0) return false;
  int x = 0;
  while (wordAt(before, x) == wordAt(now, x)) x += WORD;
  first = x;
  while (before[first] == now[first]) ++first;
  int end = SCREEN_WIDTH - WORD;
  while (wordAt(before, end) == wordAt(now, end)) end -= WORD;
  last = end + WORD - 1;
  while (before[last] == now[last]) --last;
  return true;
}

// Which attribute before and which now show the same colour: with one palette that is
// equal attributes, after a palette change it may be any pair.
using SameColours = std::array<std::array<bool, PALETTE_SIZE>, PALETTE_SIZE>;

SameColours SameColoursOf(const Colours& before, const Colours& now) {
  SameColours same{};
  for (int a = 0; a < PALETTE_SIZE; ++a) {
    for (int b = 0; b < PALETTE_SIZE; ++b) same[a][b] = SameColour(before[a], now[b]);
  }
  return same;
}

Area ChangedColours(const PixelGrid& before, const Colours& coloursBefore, const PixelGrid& now,
                    const Colours& coloursNow) {
  const SameColours same = SameColoursOf(coloursBefore, coloursNow);
  bool samePalette = true;
  for (int a = 0; a < PALETTE_SIZE; ++a) samePalette = samePalette && same[a][a];
  auto rowChanged = [&](int y, int& first, int& last) {
    const std::uint8_t* rowBefore = before.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
    const std::uint8_t* rowNow = now.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
    if (samePalette) return DifferingColumns(rowBefore, rowNow, first, last);
    first = 0;
    while (first < SCREEN_WIDTH && same[rowBefore[first] & 15][rowNow[first] & 15]) ++first;
    if (first == SCREEN_WIDTH) return false;
    last = SCREEN_WIDTH - 1;
    while (same[rowBefore[last] & 15][rowNow[last] & 15]) --last;
    return true;
  };
  int left = SCREEN_WIDTH, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    int first = 0, last = 0;
    if (!rowChanged(y, first, last)) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// line[x] = now[x], or UNCHANGED where it equals before[x]; attributes are 0..15. Eight
// pixels at a time: this runs over every pixel of every frame's area.
void MarkUnchanged(const std::uint8_t* before, const std::uint8_t* now, int width, GifPixelType* line) {
  constexpr std::uint64_t LOW_BITS = 0x0101010101010101u;
  constexpr int WORD = sizeof(std::uint64_t);
  int x = 0;
  for (; x + WORD <= width; x += WORD) {
    std::uint64_t wordBefore, wordNow;
    std::memcpy(&wordBefore, before + x, WORD);
    std::memcpy(&wordNow, now + x, WORD);
    // 1 in each byte whose four attribute bits differ, then that byte all ones.
    const std::uint64_t differ = wordBefore ^ wordNow;
    const std::uint64_t changed = (differ | differ >> 1 | differ >> 2 | differ >> 3) & LOW_BITS;
    const std::uint64_t keep = changed * 0xFF;
    const std::uint64_t marked = (wordNow & keep) | (LOW_BITS * UNCHANGED & ~keep);
    std::memcpy(line + x, &marked, WORD);
  }
  for (; x < width; ++x) line[x] = before[x] == now[x] ? UNCHANGED : now[x];
}

// One frame: its timing, then the area's attributes, in the global colours or its own.
// `before` is null for the first frame, which has nothing to leave as it was.
bool PutFrame(GifFileType* gif, const PixelGrid& pixels, const Colours& colours, const Colours& globalColours,
              const PixelGrid* before, const SameColours& same, const Area& area, int delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = before ? UNCHANGED : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) return false;

  const bool ownColours = !std::equal(colours.begin(), colours.end(), globalColours.begin(), SameColour);
  ColorMapObject* localMap = ownColours ? ColourTable(colours) : nullptr;
  bool failed = (ownColours && !localMap) ||
                EGifPutImageDesc(gif, area.left, area.top, area.width, area.height, false, localMap) == GIF_ERROR;
  if (localMap) GifFreeMapObject(localMap);
  bool samePalette = true;
  for (int a = 0; a < PALETTE_SIZE; ++a) samePalette = samePalette && same[a][a];
  std::vector<GifPixelType> line(static_cast<std::size_t>(area.width));
  for (int y = area.top; y < area.top + area.height && !failed; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH + area.left;
    const std::uint8_t* row = pixels.data() + start;
    if (before) {
      const std::uint8_t* rowBefore = before->data() + start;
      if (samePalette) {
        MarkUnchanged(rowBefore, row, area.width, line.data());
      } else {
        for (int x = 0; x < area.width; ++x) line[x] = same[rowBefore[x] & 15][row[x] & 15] ? UNCHANGED : row[x];
      }
    } else {
      std::copy(row, row + area.width, line.begin());
    }
    failed = EGifPutLine(gif, line.data(), area.width) == GIF_ERROR;
  }
  return !failed;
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

void GifRecording::Start(const Colours& colours) {
  globalColours_ = colours;
  ColorMapObject* map = ColourTable(colours);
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

void GifRecording::RecordFrame(const PixelGrid& pixels, const Palette& palette) {
  if (!gif_ || failed_) return;
  Colours colours{};
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    colours[i] = {EightBitComponent(palette[i].red), EightBitComponent(palette[i].green),
                  EightBitComponent(palette[i].blue)};
  }
  if (frames_ == 0) Start(colours);
  if (failed_) return;
  const bool samePalette =
      frames_ > 0 && std::equal(colours.begin(), colours.end(), previousColours_.begin(), SameColour);
  Area area{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  if (frames_ > 0) area = ChangedColours(previousPixels_, previousColours_, pixels, colours);
  // A frame that changes nothing still takes its place in time: one pixel, as it was.
  if (area.width == 0) area = {0, 0, 1, 1};
  failed_ = !PutFrame(gif_, pixels, colours, globalColours_, frames_ > 0 ? &previousPixels_ : nullptr,
                      SameColoursOf(previousColours_, colours), area, FrameDelayHundredths(frames_));
  // With one palette the attributes outside the area are the same as before, and copying
  // the whole screen per frame would cost about as much as encoding the area.
  if (samePalette) {
    for (int y = area.top; y < area.top + area.height; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * SCREEN_WIDTH + area.left;
      std::copy(pixels.begin() + start, pixels.begin() + start + area.width, previousPixels_.begin() + start);
    }
  } else {
    previousPixels_ = pixels;
  }
  previousColours_ = colours;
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
