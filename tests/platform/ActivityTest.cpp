// The protocol the services share through Activity: what counts as work, and when the
// program counts as only waiting.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/Activity.h"
#include "platform/Services.h"
#include "tests/fixtures/CountingBackend.h"

namespace {

}  // namespace

// Drawing is charged per call, not per pixel that lands: a pixel off the screen and a 100-wide
// line cost one unit each, while moving the cursor, choosing a text colour and reading a pixel
// cost nothing. Display's Work() has to report the same counter as Activity.
TEST(Activity, EveryDrawingOperationIsOneUnitOfWorkAndNothingElseIs) {
  struct Case {
    const char* name;
    std::function<void(Display&)> call;
    std::uint64_t work;
  };
  const Case cases[] = {
      {"SetGraphicsMode", [](Display& d) { d.SetGraphicsMode(); }, 1},
      {"ClearScreen", [](Display& d) { d.ClearScreen(); }, 1},
      {"PrintLine", [](Display& d) { d.PrintLine("Palaukite..."); }, 1},
      {"SetPaletteEntry", [](Display& d) { d.SetPaletteEntry(3, 0x3F); }, 1},
      {"SetPixel whole", [](Display& d) { d.SetPixel(std::int16_t{5}, std::int16_t{5}, 2); }, 1},
      {"SetPixel off the screen", [](Display& d) { d.SetPixel(std::int16_t{-5}, std::int16_t{5}, 2); }, 1},
      {"SetPixel single", [](Display& d) { d.SetPixel(5.5f, 5.0f, 2); }, 1},
      {"DrawLine", [](Display& d) { d.DrawLine(0, 0, 100, 30, 4); }, 1},
      {"FillBox", [](Display& d) { d.FillBox(0, 0, 100, 30, 4); }, 1},
      {"DrawCircle", [](Display& d) { d.DrawCircle(50, 50, 20, 4); }, 1},
      {"SetTextCursor", [](Display& d) { d.SetTextCursor(3, 4); }, 0},
      {"SetTextColour", [](Display& d) { d.SetTextColour(4); }, 0},
      {"GetPixel", [](Display& d) { d.GetPixel(std::int16_t{5}, std::int16_t{5}); }, 0},
  };
  for (const Case& c : cases) {
    CountingBackend backend;
    Services services(backend);
    // Read after the services are built, so whatever their construction counted drops out of the
    // differences below.
    const std::uint64_t before = services.activity.Work();
    const int pacesBefore = backend.paces;
    c.call(services.display);
    EXPECT_EQ(services.activity.Work() - before, c.work) << c.name;
    EXPECT_EQ(services.display.Work(), services.activity.Work()) << c.name;
    EXPECT_EQ(backend.paces - pacesBefore, static_cast<int>(c.work)) << c.name << ": paced every unit";
  }
}

// The next due unit is fixed at the moment of pacing, by the interval the backend asks for then.
// Pacing at unit 21 with interval 10 already makes 31 due, so switching to NEVER_AGAIN after unit
// 25 still lets that one through; units 32 to 45 then pass without another.
TEST(Activity, TheBackendIsPacedAtTheIntervalItAsksFor) {
  CountingBackend backend;
  backend.paceEvery = 10;
  Activity activity(backend);
  for (int i = 0; i < 25; ++i) activity.NoteWork();
  EXPECT_EQ(backend.paces, 3);  // at units 1, 11 and 21
  backend.paceEvery = NEVER_AGAIN;
  for (int i = 0; i < 20; ++i) activity.NoteWork();
  EXPECT_EQ(backend.paces, 4);  // at 31, then never again
}

// The first poll after work only notes that the work counter has moved. Two further polls with the
// counter unmoved are needed before one is reported idle, and from then on each extra poll reports
// again until the next unit of work.
TEST(Activity, OnlyEmptyPollsInARowWithoutWorkIdle) {
  CountingBackend backend;
  Activity activity(backend);
  activity.NoteEmptyPoll();  // the first poll ever: work has moved since "never"
  EXPECT_EQ(backend.idles, 0);
  activity.NoteEmptyPoll();  // one without work between
  EXPECT_EQ(backend.idles, 0);
  activity.NoteEmptyPoll();  // WAITING_AFTER in a row: only waiting
  EXPECT_EQ(backend.idles, 1);
  activity.NoteEmptyPoll();
  EXPECT_EQ(backend.idles, 2);
  activity.NoteWork();  // drawing between polls starts the count again
  activity.NoteEmptyPoll();
  activity.NoteEmptyPoll();
  EXPECT_EQ(backend.idles, 2);
  activity.NoteEmptyPoll();
  EXPECT_EQ(backend.idles, 3);
}

// The first reading has no earlier one to compare with and passes false; the second finds no work
// between and passes true. ClearScreen adds one unit, which makes the third false again.
TEST(Activity, AClockReadingIsIdleOnlyWithNoWorkSinceTheLastOne) {
  CountingBackend backend;
  Services services(backend);
  services.clock.SecondsSinceMidnight();
  services.clock.SecondsSinceMidnight();
  services.display.ClearScreen();
  services.clock.SecondsSinceMidnight();
  services.clock.SecondsSinceMidnight();
  EXPECT_EQ(backend.waitingReadings, (std::vector<bool>{false, true, false, true}));
}

TEST(Activity, BatchesOfPixelsArePacedAndDrawnAsTheirPixelsOneByOne) {
  // Batches that the backend is due in the middle of, at their last pixel, just after
  // them, and long after them; pixels off the screen among them.
  std::array<Display::PixelAt, 7> spots{};
  std::vector<std::int16_t> column;
  for (std::int16_t i = 0; i < 7; ++i) {
    // Rounding half to even puts neighbouring spots on the same pixel: spot 0 at (7.5, -0.5) and
    // spot 1 at (8.5, 0.5) both become (8, 0). The higher index must win there, so a batch drawn
    // in another order would give a different picture.
    spots[static_cast<std::size_t>(i)] = {7.5f + i, -0.5f + i, i};
    column.push_back(static_cast<std::int16_t>(i + 12));
  }
  for (const std::uint64_t paceEvery : {1, 5, 14, 15, 1000}) {
    CountingBackend oneByOneBackend, batchBackend;
    oneByOneBackend.paceEvery = batchBackend.paceEvery = paceEvery;
    Services oneByOne(oneByOneBackend), batch(batchBackend);
    for (int repeat = 0; repeat < 3; ++repeat) {
      for (const Display::PixelAt& spot : spots) oneByOne.display.SetPixel(spot.x, spot.y, spot.colour);
      for (std::int16_t i = 0; i < 7; ++i) {
        // Rows 475 to 481: the final two lie below the screen, are not drawn and still count as
        // work.
        oneByOne.display.SetPixel(std::int16_t{639}, static_cast<std::int16_t>(475 + i), column[i]);
      }
      batch.display.SetPixels<7>([&](std::size_t i) { return spots[i]; });
      batch.display.SetPixelsDownColumn(639, 475, column);
      EXPECT_EQ(batch.activity.Work(), oneByOne.activity.Work()) << paceEvery;
      EXPECT_EQ(batchBackend.paces, oneByOneBackend.paces) << paceEvery;
    }
    EXPECT_EQ(batch.display.Pixels(), oneByOne.display.Pixels()) << paceEvery;
  }
}
