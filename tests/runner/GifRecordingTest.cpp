// The runner's --gif, decoded with giflib and played back as a viewer would: every frame
// laid over the ones before it, its transparent pixels showing what was there.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/PaintingPlan.h"
#include "platform/Display.h"
#include "tools/runner/GifRecording.h"
#include "platform/files/SafeFile.h"

namespace {

using Rgb = std::vector<std::uint8_t>;  // 640 x 480 x (red, green, blue)

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The runner with the fire from cycle 3 and the smoke from cycle 40, stopped at `cycles`.
void RunRunner(int cycles, const std::string& extra) {
  const std::string command = std::string(HEADLESS_RUNNER) +
                              " --clock 45000.5 --keys 't t' --at 3:z --at 40:x --cycles " + std::to_string(cycles) +
                              " " + extra + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A dump as the colours it shows, through the same widening as the PNG.
Rgb DumpColours(const std::string& path) {
  const std::vector<std::uint8_t> dump = ReadBytes(path);
  constexpr std::size_t PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
  Rgb rgb;
  if (dump.size() != PIXELS + 3 * PALETTE_SIZE) return rgb;
  for (std::size_t i = 0; i < PIXELS; ++i) {
    for (int component = 0; component < 3; ++component) {
      rgb.push_back(EightBitComponent(dump[PIXELS + 3 * dump[i] + component]));
    }
  }
  return rgb;
}

struct Playback {
  std::vector<Rgb> frames;  // each as shown, after everything before it
  std::vector<int> delays;
  std::vector<bool> ownColours;
  bool loopsForEver = false;
};

Playback Play(const std::string& path) {
  Playback playback;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return playback;
  if (DGifSlurp(gif) != GIF_OK || gif->SWidth != SCREEN_WIDTH || gif->SHeight != SCREEN_HEIGHT) {
    DGifCloseFile(gif, &error);
    return playback;
  }
  Rgb canvas(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    EXPECT_FALSE(desc.Interlace);
    EXPECT_TRUE(desc.Left >= 0 && desc.Top >= 0 && desc.Left + desc.Width <= SCREEN_WIDTH &&
                desc.Top + desc.Height <= SCREEN_HEIGHT)
        << "frame " << i;
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        if (index == control.TransparentColor) continue;
        EXPECT_LT(index, map->ColorCount) << "frame " << i;
        const GifColorType& colour = map->Colors[index];
        const std::size_t at = (static_cast<std::size_t>(desc.Top + y) * SCREEN_WIDTH + desc.Left + x) * 3;
        canvas[at] = colour.Red;
        canvas[at + 1] = colour.Green;
        canvas[at + 2] = colour.Blue;
      }
    }
    playback.frames.push_back(canvas);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT) << "frame " << i;
    // The first frame is the whole screen; later ones may leave pixels as they were.
    if (i == 0) {
      EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    }
    playback.delays.push_back(control.DelayTime);
    playback.ownColours.push_back(desc.ColorMap != nullptr);
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::equal(block.Bytes, block.Bytes + 11, "NETSCAPE2.0") && next.ByteCount == 3 && next.Bytes[0] == 1) {
        playback.loopsForEver = next.Bytes[1] == 0 && next.Bytes[2] == 0;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return playback;
}

// A screen's colours as the GIF must show them.
Rgb ScreenColours(const PixelGrid& pixels, const Palette& palette) {
  Rgb rgb;
  for (const std::uint8_t attribute : pixels) {
    for (const std::uint8_t component : {palette[attribute].red, palette[attribute].green, palette[attribute].blue}) {
      rgb.push_back(EightBitComponent(component));
    }
  }
  return rgb;
}

// A palette of 16 colours of its own: entry i is (i, shade, 63 - i).
Palette Shaded(std::uint8_t shade) {
  Palette palette{};
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    palette[i] = {static_cast<std::uint8_t>(i), shade, static_cast<std::uint8_t>(63 - i)};
  }
  return palette;
}

class GifRecordingTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return ::testing::TempDir() + "ugnikalnis-gif-" + name; }
};

}  // namespace

TEST_F(GifRecordingTest, FramesFollowTheWindowsTimeAndEqualTheDumpsOfRunsStoppedThere) {
  constexpr int CYCLES = 90;
  RunRunner(CYCLES, "--gif " + Path("whole.gif") + " --dump " + Path("final.dump"));
  RunRunner(CYCLES, "--gif " + Path("eruption.gif") + " --gif-start=eruption");
  RunRunner(CYCLES, "--gif " + Path("from41.gif") + " --gif-start=41");
  const Playback whole = Play(Path("whole.gif"));
  const Playback eruption = Play(Path("eruption.gif"));
  const Playback from41 = Play(Path("from41.gif"));

  // The painting sampled at 30 a second over its planned time: the steps that may end
  // early are held for their share, the one that is not is planned at its usual work.
  double planned = 0;
  for (const StepPlan* step : PAINTING_PLAN.InOrder()) planned += step->seconds;
  ASSERT_EQ(eruption.frames.size(), std::size_t{CYCLES});
  ASSERT_GT(whole.frames.size(), std::size_t{CYCLES});
  const std::size_t painting = whole.frames.size() - CYCLES;
  EXPECT_NEAR(static_cast<double>(painting), planned * 30, 3);

  // Frame by frame as the window shows the run: the finished painting just before the
  // first cycle, then each cycle (the fire's palette at 3, the smoke from 40).
  RunRunner(0, "--dump " + Path("0.dump"));
  EXPECT_TRUE(whole.frames[painting - 1] == DumpColours(Path("0.dump")));
  for (const int cycle : {1, 3, 4, 41, CYCLES}) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const std::string dump = Path(std::to_string(cycle) + ".dump");
    RunRunner(cycle, "--dump " + dump);
    const Rgb expected = DumpColours(dump);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(whole.frames[painting + cycle - 1] == expected);
    EXPECT_TRUE(eruption.frames[cycle - 1] == expected);
    if (cycle >= 41) {
      EXPECT_TRUE(from41.frames[cycle - 41] == expected);
    }
    std::remove(dump.c_str());
  }
  EXPECT_TRUE(whole.frames.back() == DumpColours(Path("final.dump")));
  // From cycle 41: that cycle's picture first, then every cycle to the end.
  ASSERT_EQ(from41.frames.size(), std::size_t{CYCLES - 40});
  for (std::size_t i = 0; i < from41.frames.size(); ++i) {
    EXPECT_TRUE(from41.frames[i] == eruption.frames[40 + i]) << "frame " << i;
  }
  // The calm and the fire's palette together fit the file's colour table: no frame
  // carries colours of its own.
  EXPECT_EQ(std::count(eruption.ownColours.begin(), eruption.ownColours.end(), true), 0);
  EXPECT_EQ(std::count(whole.ownColours.begin(), whole.ownColours.end(), true), 0);

  for (const Playback* playback : {&whole, &eruption, &from41}) {
    EXPECT_TRUE(playback->loopsForEver);
    long total = 0;
    for (std::size_t i = 0; i < playback->delays.size(); ++i) {
      EXPECT_EQ(playback->delays[i], i % 3 == 2 ? 4 : 3) << "frame " << i;
      total += playback->delays[i];
    }
    // On average 30 frames a second, to within the one frame that may end the pattern early.
    const double frames = static_cast<double>(playback->delays.size());
    EXPECT_NEAR(static_cast<double>(total), frames * 100 / 30, 1);
  }
  for (const char* name : {"whole.gif", "eruption.gif", "from41.gif", "final.dump", "0.dump"}) {
    std::remove(Path(name).c_str());
  }
}

TEST_F(GifRecordingTest, EveryRunLeavesAtLeastItsFinalPicture) {
  // Nothing of the eruption recorded, the run stopped before its first cycle: one frame,
  // the finished painting. A run ended by a key during the painting: the painting so far,
  // the last frame the screen it ended on.
  RunRunner(0, "--gif " + Path("none.gif") + " --gif-start=eruption --dump " + Path("none.dump"));
  const Playback none = Play(Path("none.gif"));
  ASSERT_EQ(none.frames.size(), 1u);
  EXPECT_TRUE(none.frames[0] == DumpColours(Path("none.dump")));

  const std::string command = std::string(HEADLESS_RUNNER) + " --clock 45000.5 --keys 't t q' --gif " +
                              Path("ended.gif") + " --dump " + Path("ended.dump") + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Playback ended = Play(Path("ended.gif"));
  ASSERT_FALSE(ended.frames.empty());
  EXPECT_TRUE(ended.frames.back() == DumpColours(Path("ended.dump")));
  for (const char* name : {"none.gif", "none.dump", "ended.gif", "ended.dump"}) std::remove(Path(name).c_str());
}

TEST_F(GifRecordingTest, AFailedRecordingLeavesTheOldFileAndNoTemporary) {
  const std::string folder = Path("folder");
  ASSERT_EQ(std::system(("rm -rf " + folder + " && mkdir " + folder).c_str()), 0);
  const std::string target = folder + "/picture.gif";
  {
    std::ofstream old(target);
    old << "old";
  }
  {
    SafeFile file(target);
    ASSERT_NE(file.Stream(), nullptr);
    std::fputs("new", file.Stream());
    file.Fail();
    EXPECT_FALSE(file.Commit());
  }
  {
    // Abandoned without a commit.
    GifRecording recording(target);
    ASSERT_TRUE(recording.Opened());
  }
  {
    // No frame: no picture to show, so nothing replaces the old file.
    GifRecording recording(target);
    EXPECT_FALSE(recording.Finish());
  }
  const std::vector<std::uint8_t> left = ReadBytes(target);
  EXPECT_EQ(std::string(left.begin(), left.end()), "old");
  const std::string listing = Path("listing");
  ASSERT_EQ(std::system(("ls -A " + folder + " > " + listing).c_str()), 0);
  const std::vector<std::uint8_t> names = ReadBytes(listing);
  EXPECT_EQ(std::string(names.begin(), names.end()), "picture.gif\n");

  // A folder that does not exist: status 1 and one line, before any run.
  const std::string command = std::string(HEADLESS_RUNNER) + " --clock 45000.5 --keys 't n' --cycles 0 --gif " +
                              folder + "/missing/picture.gif > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(std::system(("rm -rf " + folder + " " + listing).c_str()), 0);
}

TEST_F(GifRecordingTest, EveryFrameOfTheWriterDecodesToItsScreen) {
  // Frames fed to the writer directly, with the file's table filled from the first
  // frames or from the first frame only: more palettes than the table holds, a frame
  // drawing every colour while keeping pixels, a frame that changes nothing, and
  // palettes that move colours between attributes.
  struct Screen {
    PixelGrid pixels;
    Palette palette;
  };
  std::vector<Screen> screens;
  Screen screen{{}, Shaded(0)};
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = static_cast<std::uint8_t>(i * 7 % 16);
  screens.push_back(screen);
  // Every attribute drawn in a band, the rest kept: no index left for "as it was".
  for (int x = 0; x < SCREEN_WIDTH; ++x) screen.pixels[100 * SCREEN_WIDTH + x] = static_cast<std::uint8_t>((x + 1) % 16);
  screens.push_back(screen);
  screens.push_back(screen);  // nothing changes
  // The same colours on other attributes: the picture looks the same.
  Screen moved = screen;
  for (int i = 0; i < PALETTE_SIZE; ++i) moved.palette[i] = screen.palette[15 - i];
  for (std::uint8_t& attribute : moved.pixels) attribute = static_cast<std::uint8_t>(15 - attribute);
  screens.push_back(moved);
  // Then the colours move back, but the attributes stay: every pixel changes colour.
  moved.palette = screen.palette;
  screens.push_back(moved);
  // A second and a third palette: 48 colours, more than the file's table takes.
  screen.palette = Shaded(20);
  screens.push_back(screen);
  screen.pixels[5] = 3;
  screens.push_back(screen);
  screen.palette = Shaded(40);
  screen.pixels[SCREEN_WIDTH * 479 + 639] = 9;
  screens.push_back(screen);
  screen.palette[2] = {63, 63, 63};
  screens.push_back(screen);

  for (const std::size_t waiting : {std::size_t{0}, std::size_t{SCREEN_WIDTH * SCREEN_HEIGHT * 2},
                                    GifRecording::DEFAULT_WAITING_PIXELS}) {
    SCOPED_TRACE("frames waiting for " + std::to_string(waiting) + " pixels");
    const std::string path = Path("writer.gif");
    {
      GifRecording recording(path, waiting);
      for (const Screen& shown : screens) recording.RecordFrame(shown.pixels, shown.palette);
      ASSERT_TRUE(recording.Finish());
    }
    const Playback playback = Play(path);
    ASSERT_EQ(playback.frames.size(), screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
      EXPECT_TRUE(playback.frames[i] == ScreenColours(screens[i].pixels, screens[i].palette)) << "frame " << i;
    }
    // The colours past the file's 32 come in tables of the frames' own.
    EXPECT_TRUE(playback.ownColours.back());
    std::remove(path.c_str());
  }
}
