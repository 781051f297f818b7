/*
 * Writes a display to a temporary file with WriteDump and reads it back byte by byte. The screen
 * comes first, one byte per pixel in rows from the top, then three bytes per palette entry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/TestSupport.h"
#include "platform/files/PictureFile.h"

TEST(PictureFile, DumpHoldsThePixelsThenThePaletteAsRedGreenBlue) {
  HeadlessRun run;
  Display& display = run.display();
  // Every entry different, and red, green and blue of each different from each other, so
  // that a swapped component or a shifted entry shows.
  for (ColourIndex i = 0; i < PALETTE_SIZE; ++i) {
    const PaletteValue red = i, green = 16 + i, blue = 32 + i;
    // Red is the lowest byte of the value: entry 1 is 65536 * 33 + 256 * 17 + 1, dumped as 1, 17,
    // 33.
    display.SetPaletteEntry(i, 65536 * blue + 256 * green + red);
  }
  display.SetPixel(std::int16_t{0}, std::int16_t{0}, 7);
  display.SetPixel(std::int16_t{639}, std::int16_t{479}, 15);
  display.SetPixel(std::int16_t{1}, std::int16_t{1}, 3);

  char path[] = "/tmp/picture-file-test-XXXXXX";
  // mkstemp creates the file and opens it; WriteDump takes a path, so the descriptor is closed at
  // once.
  const int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  close(descriptor);
  ASSERT_TRUE(WriteDump(display, path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::remove(path);

  constexpr std::size_t PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
  // Must hold before the indexing below, which would otherwise read past the end of a short dump.
  ASSERT_EQ(bytes.size(), PIXELS + 3 * PALETTE_SIZE);
  EXPECT_TRUE(std::equal(display.Pixels().begin(), display.Pixels().end(), bytes.begin()));
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[SCREEN_WIDTH + 1], 3);
  EXPECT_EQ(bytes[PIXELS - 1], 15);
  for (int i = 0; i < PALETTE_SIZE; ++i) {
    EXPECT_EQ(bytes[PIXELS + 3 * i], i) << "red of " << i;
    EXPECT_EQ(bytes[PIXELS + 3 * i + 1], 16 + i) << "green of " << i;
    EXPECT_EQ(bytes[PIXELS + 3 * i + 2], 32 + i) << "blue of " << i;
  }
}
