/*
 * Checks how captions are placed, drawn, wrapped and spelled. LayOutCaption takes a text, a spot
 * and the picture's place from FitScreen and answers with a box or with nothing; DrawCaption then
 * paints that box into a pixel buffer. WrapText, DecodeUtf8 and CaptionGlyph are tried on their
 * own. The tests share constant texts and no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/linux/CaptionFont.h"
#include "platform/linux/Captions.h"

namespace {

constexpr const char* QUESTION = "A real moon? t = yes, n = no";
constexpr const char* KEY_LIST =
    "Klavi\u0161ai \u00b7 Keys\nz \u2014 ugnis \u00b7 fire\nx \u2014 d\u016bmai \u00b7 smoke\n"
    "F11, Alt+Enter \u2014 visas ekranas \u00b7 full screen\nF12 \u2014 i\u0161saugoti paveiksl\u0105 \u00b7 save the picture";

// More lines than 240 pixels hold.
constexpr const char* LONG_LIST =
    "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15";

// Strict comparisons on both axes: boxes that only touch do not overlap. A caption starting at y =
// fit.y + fit.height lies wholly below the picture and gives false.
bool Overlaps(const CaptionBox& box, const ScreenFit& fit) {
  return box.x < fit.x + fit.width && fit.x < box.x + box.width && box.y < fit.y + fit.height &&
         fit.y < box.y + box.height;
}

}  // namespace

// Main may fall back onto the picture when no border has room, as at 1280 x 960. Beside and Corner
// have no such fallback and give no box there. The 32 px band at 1280 x 1024 is what a centred
// picture 960 high leaves: (1024 - 960) / 2.
TEST(Captions, GoWhereTheBorderLeavesRoomElseOverThePicturesEdge) {
  struct Case {
    int width, height;
    const char* text;
    CaptionSpot spot;
    enum { Below, Right, Above, Left, Over, Nowhere } where;
    int scale;
  };
  const std::vector<Case> cases = {
      {1920, 1080, QUESTION, CaptionSpot::Main, Case::Below, 2},
      {1280, 1024, QUESTION, CaptionSpot::Main, Case::Below, 1},  // a band of 32 px
      {1366, 768, QUESTION, CaptionSpot::Main, Case::Right, 1},
      // A list wraps at twice the size in the column; at the font's own it reads better.
      {1920, 1080, KEY_LIST, CaptionSpot::Main, Case::Right, 1},
      {1280, 960, QUESTION, CaptionSpot::Main, Case::Over, 2},
      {640, 480, KEY_LIST, CaptionSpot::Main, Case::Over, 1},
      {1280, 960, QUESTION, CaptionSpot::Beside, Case::Nowhere, 0},
      {1920, 1080, "30.0 cycles/s", CaptionSpot::Corner, Case::Above, 1},
      {1366, 768, "30.0 cycles/s", CaptionSpot::Corner, Case::Left, 1},
      {1280, 960, "30.0 cycles/s", CaptionSpot::Corner, Case::Nowhere, 0},
      // The smallest window: a long list does not fit at all.
      {320, 240, LONG_LIST, CaptionSpot::Main, Case::Nowhere, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ": " + c.text);
    const ScreenFit fit = FitScreen(c.width, c.height, ScaleMode::Automatic);
    const auto box = LayOutCaption(c.text, c.spot, fit, c.width, c.height);
    // The scale of 0 in these rows is never compared, because there is no box to read it from.
    if (c.where == Case::Nowhere) {
      EXPECT_FALSE(box);
      continue;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->scale, c.scale);
    EXPECT_GE(box->x, 0);
    EXPECT_GE(box->y, 0);
    EXPECT_LE(box->x + box->width, c.width);
    EXPECT_LE(box->y + box->height, c.height);
    EXPECT_EQ(box->overPicture, c.where == Case::Over);
    // The box's own flag and its geometry are checked separately, so a wrong flag cannot hide
    // behind a right position.
    EXPECT_EQ(Overlaps(*box, fit), c.where == Case::Over);
    switch (c.where) {
      case Case::Below: EXPECT_GE(box->y, fit.y + fit.height); break;
      case Case::Right: EXPECT_GE(box->x, fit.x + fit.width); break;
      case Case::Above: EXPECT_LE(box->y + box->height, fit.y); break;
      case Case::Left: EXPECT_LE(box->x + box->width, fit.x); break;
      case Case::Over: EXPECT_EQ(box->y + box->height, fit.y + fit.height); break;
      case Case::Nowhere: break;
    }
  }
}

TEST(Captions, DrawOnlyInsideTheirBox) {
  // Beside the picture at 1920 x 1080 a caption leaves every pixel of the picture's place
  // as it was, and draws its letters in its own grey.
  constexpr int WIDTH = 1920, HEIGHT = 1080;
  const ScreenFit fit = FitScreen(WIDTH, HEIGHT, ScaleMode::Automatic);
  // Differs from both colours allowed inside the box, so a box pixel that DrawCaption skips fails
  // too.
  constexpr std::uint32_t UNTOUCHED = 0xFF123456u;
  for (const char* text : {QUESTION, KEY_LIST}) {
    SCOPED_TRACE(text);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(WIDTH) * HEIGHT, UNTOUCHED);
    const auto box = LayOutCaption(text, CaptionSpot::Main, fit, WIDTH, HEIGHT);
    ASSERT_TRUE(box);
    DrawCaption(*box, surface.data(), WIDTH * 4, WIDTH, HEIGHT);
    long long ink = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        const std::uint32_t seen = surface[static_cast<std::size_t>(y) * WIDTH + x];
        const bool inBox = x >= box->x && x < box->x + box->width && y >= box->y && y < box->y + box->height;
        if (!inBox) {
          ASSERT_EQ(seen, UNTOUCHED) << "drawn outside the box at (" << x << ", " << y << ")";
        } else {
          ASSERT_TRUE(seen == CAPTION_INK || seen == 0xFF000000u) << "at (" << x << ", " << y << ")";
          ink += seen == CAPTION_INK;
        }
      }
    }
    // A box filled with plain black would pass the pixel checks; the count proves that letters
    // were drawn.
    EXPECT_GT(ink, 100);
  }
}

// Spaces at a break or at the end are dropped, and a word too long for a line starts a new one and
// is cut at the column limit. In 20 columns "keistis? t = taip, n" would just fit, yet "n" moves
// down to stay with "= ne". With 4 columns "a = bc" is too long to keep whole and breaks after the
// sign.
TEST(Captions, WrapAtSpacesAndBreakWordsLongerThanALine) {
  struct Case {
    std::u32string text;
    int columns;
    std::vector<std::u32string> lines;
  };
  const std::vector<Case> cases = {
      {U"A real moon? t = yes", 12, {U"A real moon?", U"t = yes"}},
      {U"one  two", 3, {U"one", U"two"}},
      {U"~/Pictures/ugnikalnis.png", 10, {U"~/Pictures", U"/ugnikalni", U"s.png"}},
      {U"Saved ~/P/abcdefgh", 8, {U"Saved", U"~/P/abcd", U"efgh"}},
      {U"", 10, {U""}},
      // A key stays with what it does, even where "n" alone would still fit.
      {U"keistis? t = taip, n = ne", 20, {U"keistis? t = taip,", U"n = ne"}},
      {U"z = nothing (the colours stay)", 12, {U"z = nothing", U"(the colours", U"stay)"}},
      {U"a = bc", 4, {U"a =", U"bc"}},
      {U"x = ", 10, {U"x ="}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.columns), c.lines);
}

TEST(CaptionFont, HasEveryLithuanianLetterInItsOwnShape) {
  const std::u32string letters = U"ąčęėįšųūžĄČĘĖĮŠŲŪŽ";
  const std::string bases = "aceeisuuzACEEISUUZ";
  std::set<GlyphRows> shapes;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const GlyphRows glyph = CaptionGlyph(letters[i]);
    EXPECT_NE(glyph, CaptionGlyph(U'?')) << "letter " << i;
    // The base letter is all there, with its mark added.
    const GlyphRows& base = Glyph(static_cast<std::uint8_t>(bases[i]));
    // Bits set in the base must be set in the accented glyph as well; extra bits are the mark.
    for (std::size_t row = 0; row < glyph.size(); ++row) EXPECT_EQ(glyph[row] & base[row], base[row]) << "letter " << i;
    EXPECT_NE(glyph, base) << "letter " << i;
    shapes.insert(glyph);
  }
  // The set drops duplicates, so equal sizes mean that no two letters look alike, even those with
  // one base, such as ę and ė.
  EXPECT_EQ(shapes.size(), letters.size());
  EXPECT_EQ(CaptionGlyph(U'A'), Glyph('A'));
  EXPECT_EQ(CaptionGlyph(U'\u4e2d'), Glyph('?'));
}

TEST(CaptionFont, DecodesUtf8AndMarksWhatIsNot) {
  EXPECT_EQ(DecodeUtf8("\xc5\xa1i \xe2\x80\x94 ok"), U"ši — ok");
  // A stray continuation, an overlong slash, a cut-off sequence, an encoded surrogate.
  EXPECT_EQ(DecodeUtf8("\x80" "a"), U"\uFFFDa");
  // Bytes that form no valid character are marked one by one: two here, and three for ED A0 80,
  // which would encode U+D800.
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xe2\x80"), U"\uFFFD\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");
}
