#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "landscape/Volcano.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

constexpr int SEGMENTS_PER_RIB = 90;

// The picture after the first `segments` segments, from the initial random state. Each
// segment is one line, one unit of drawing work.
PixelGrid AfterSegments(int segments) {
  WorkWatchRun run;
  run.backend.Arm({}, segments);
  if (segments == 0) return run.display().Pixels();
  EXPECT_THROW(DrawVolcano(run.services()), WorkLimitReached);
  return run.display().Pixels();
}

// The colours of the pixels that segment `step` of rib `rib` changes.
std::set<int> ColoursOfSegment(int rib, int step) {
  const int segment = (rib - 1) * SEGMENTS_PER_RIB + step;
  const PixelGrid before = AfterSegments(segment - 1);
  const PixelGrid after = AfterSegments(segment);
  std::set<int> colours;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i]) colours.insert(after[i]);
  }
  return colours;
}

}  // namespace

TEST(Volcano, FirstThreeSegmentsFromTheInitialRandomState) {
  PixelGrid expected{};
  auto set = [&](int x, int y, std::uint8_t colour) { expected[y * SCREEN_WIDTH + x] = colour; };
  for (int y = 295; y <= 298; ++y) set(101, y, 1);
  set(101, 295, 6), set(102, 296, 6);  // the second segment, drawn over the first
  set(102, 296, 1), set(103, 295, 1);  // the third, over the second
  EXPECT_TRUE(SamePicture(AfterSegments(3), expected));
}

TEST(Volcano, SegmentColoursFollowTheStripesBandAndFlanks) {
  struct Case {
    int rib;
    int step;
    int colour;
  };
  const std::vector<Case> cases = {
      {1, 1, 1},   {1, 2, 6},   {4, 1, 1},   {4, 2, 6},    // flank ribs
      {5, 1, 8},   {5, 2, 4},                            // rib 5's phase is not below 0.4
      {20, 1, 8},  {21, 1, 4},  {21, 90, 4}, {28, 1, 4},  // the band is ribs 21..28
      {29, 1, 8},  {29, 2, 4},  {1, 90, 8},  {29, 90, 8}, // above y 250 every segment is 8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColoursOfSegment(c.rib, c.step), std::set<int>{c.colour}) << "rib " << c.rib << " step " << c.step;
  }
}

TEST(Volcano, DrawsThirtySixHundredSegmentsOneRandomNumberEach) {
  WorkWatchRun run;
  run.backend.Arm({});
  DrawVolcano(run.services());
  EXPECT_EQ(run.backend.Work(), 3600u);
  EXPECT_EQ(run.random().Draws(), 3600u);
}

TEST(Volcano, KeyEndsTheProgramBeforeTheNextSegmentIsDrawn) {
  for (const std::uint64_t keyAt : {1u, 95u, 3599u}) {
    WorkWatchRun run;
    run.backend.Arm(keyAt);
    EXPECT_THROW(DrawVolcano(run.services()), ProgramEnded);
    EXPECT_EQ(run.backend.Work(), keyAt);
    EXPECT_EQ(run.random().Draws(), keyAt) << "the next segment's number is not drawn";
    EXPECT_TRUE(SamePicture(run.display().Pixels(), AfterSegments(static_cast<int>(keyAt))));
  }
  HeadlessRun waiting;
  waiting.keyboard().Queue().Push(KeyString::Character('z'));
  EXPECT_THROW(DrawVolcano(waiting.services()), ProgramEnded);
  EXPECT_EQ(waiting.random().Draws(), 0u);
  EXPECT_TRUE(SamePicture(waiting.display().Pixels(), PixelGrid{}));
}

TEST(Volcano, RimSurroundsTheCrater) {
  HeadlessRun run;
  DrawVolcano(run.services());
  int top = SCREEN_HEIGHT;
  int left = SCREEN_WIDTH;
  int right = -1;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (At(run.display(), x, y) == 0) continue;
      top = std::min(top, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_GE(top, 220);
  EXPECT_LE(top, 232);
  EXPECT_EQ(left, 101);
  EXPECT_EQ(right, 275);
}
