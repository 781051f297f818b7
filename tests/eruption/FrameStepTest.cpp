#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "eruption/LaunchTables.h"
#include "eruption/SmokeRing.h"
#include "platform/Numbers.h"
#include "tests/fixtures/EruptionFixture.h"
#include "tests/fixtures/PaintingFixtures.h"

namespace {

// Particle 1 as launched with both numbers 0.5.
void LaunchWorkedParticle(EruptionState& state) {
  state.offsetX[1] = LaunchOffsetX(1, 0.5f);
  state.speedY[1] = LaunchSpeedY(1, 0.5f);
  state.age[1] = 0;
}

std::int16_t Rounded(float coordinate) { return static_cast<std::int16_t>(std::nearbyint(coordinate)); }

}  // namespace

TEST(FrameStep, WorkedFrameOfParticleOneAtAgeThree) {
  EruptionRun run;
  LaunchWorkedParticle(run.state());
  run.state().age[1] = 3;
  const float x = ParticleX(run.state(), run.settings(), 1, 0.0f);
  const float y = ParticleY(run.state(), run.settings(), 1);
  EXPECT_NEAR(x, 195.776, 0.0005);
  EXPECT_NEAR(y, 224.951, 0.0005);
  const long double right = RightEdge(run.settings(), y, 0.0f);
  const long double left = LeftEdge(run.settings(), y, 0.0f);
  EXPECT_NEAR(static_cast<double>(right), 216.196, 0.0005);
  EXPECT_NEAR(static_cast<double>(left), 163.804, 0.0005);
  EXPECT_EQ(TopEdge(0.0f), 10.0L);
  EXPECT_FALSE(x > right);
  EXPECT_FALSE(x < left || y < TopEdge(0.0f));
  EXPECT_EQ(ColourForAge(3, 0, 8), 4.0f);
}

TEST(FrameStep, FrameDrawsItsNumbersInOrderAndDrawsTheDotLast) {
  for (const bool smokeOn : {false, true}) {
    EruptionRun run;
    LaunchWorkedParticle(run.state());
    run.settings().smokeSwitch = smokeOn;
    const std::vector<float> draws = run.UpcomingDraws(1);
    EruptionState expected = run.state();
    expected.age[1] = 3;
    run.Frame(1);
    EXPECT_EQ(run.state().particleX, ParticleX(expected, run.settings(), 1, draws[0]));
    EXPECT_EQ(run.state().particleY, ParticleY(expected, run.settings(), 1));
    EXPECT_EQ(run.state().age[1], 3.0f);
    EXPECT_EQ(run.random().Draws(), smokeOn ? 6u : 5u);
    EXPECT_EQ(run.display().GetPixel(run.state().particleX, run.state().particleY), 8);
    EXPECT_EQ(run.state().framesStepped, 1u);
  }
}

TEST(FrameStep, FirstCycleIsAshDarkUpToParticle39AndPaleFrom40WithTheFireOff) {
  EruptionRun run;
  run.Fill();
  for (std::int16_t n = 1; n <= PARTICLE_COUNT; ++n) {
    run.Frame(n);
    const float ash = n < 40 ? 8.0f : 7.0f;
    EXPECT_EQ(run.state().age[n], 3.0f) << n;
    EXPECT_EQ(run.state().particleColour, ash) << n;
    EXPECT_EQ(run.display().GetPixel(run.state().particleX, run.state().particleY), ash) << n;
  }
}

TEST(FrameStep, ColourFollowsTheAgeWithTheFireOnAndCarriesOverAtTenAndThirty) {
  constexpr float CARRIED = 13;  // no age rule gives 13, so it can only have carried over
  struct Case {
    float ageBefore;
    float colour;  // 0: the particle's ash colour
  };
  const Case cases[] = {{0, 4}, {6, 4}, {7, CARRIED}, {9, 14}, {24, 14}, {27, CARRIED}, {30, 0}, {90, 0}};
  for (const std::int16_t n : {std::int16_t{5}, std::int16_t{45}}) {
    for (const Case& c : cases) {
      for (const bool fireOn : {true, false}) {
        EruptionRun run;
        run.Fill();
        run.settings().fireSwitch = fireOn;
        run.state().age[n] = c.ageBefore;
        run.state().particleColour = CARRIED;
        run.Frame(n);
        const float ash = n < 40 ? 8.0f : 7.0f;
        const float expected = !fireOn || c.colour == 0 ? ash : c.colour;
        EXPECT_EQ(run.state().particleColour, expected) << "particle " << n << " age " << c.ageBefore + 3 << " fire " << fireOn;
      }
    }
  }
}

TEST(FrameStep, AtAgeThirtyTheParticleTakesThePreviousParticlesColour) {
  EruptionRun run;
  run.Fill();
  run.settings().fireSwitch = true;
  run.state().age[9] = 0;
  run.state().age[10] = 27;
  run.Frame(9);
  ASSERT_EQ(run.state().particleColour, 4.0f);
  run.Frame(10);
  EXPECT_EQ(run.state().age[10], 30.0f);
  EXPECT_EQ(run.state().particleColour, 4.0f);
  EXPECT_EQ(run.display().GetPixel(run.state().particleX, run.state().particleY), 4);
}

TEST(FrameStep, LeavingThePlumeRelaunchesWithTheDrawOrderOfTheEdgePassed) {
  enum Launch { NONE, RIGHT, LEFT_OR_TOP, BOTH };
  struct Case {
    const char* name;
    float offsetX, speedY, ageBefore;
    Launch launch;
  };
  // Positions far enough from every edge that no random number can change the outcome.
  const Case cases[] = {
      {"inside the plume", 5.4030f, -1.6829f, 0, NONE},
      {"past the right edge", 60, -1.6829f, 0, RIGHT},
      {"past the left edge", -60, -1.6829f, 0, LEFT_OR_TOP},
      {"above the top", 0, -2.25f, 97, LEFT_OR_TOP},
      {"past the right edge and above the top", 300, -2.25f, 97, BOTH},
  };
  for (const Case& c : cases) {
    EruptionRun run;
    EruptionState& state = run.state();
    state.offsetX[1] = c.offsetX;
    state.speedY[1] = c.speedY;
    state.age[1] = c.ageBefore;
    const std::vector<float> draws = run.UpcomingDraws(10);
    EruptionState placed = state;
    placed.age[1] = c.ageBefore + 3;
    const float x = ParticleX(placed, run.settings(), 1, draws[0]);
    const float y = ParticleY(placed, run.settings(), 1);

    run.Frame(1);

    // jitter, right edge, [offset, speed], left edge, top, [speed, offset], ring glow
    std::uint64_t drawsUsed = 5;
    float offset = c.offsetX, speed = c.speedY;
    if (c.launch == RIGHT) {
      offset = LaunchOffsetX(1, draws[2]);
      speed = LaunchSpeedY(1, draws[3]);
      drawsUsed = 7;
    } else if (c.launch == LEFT_OR_TOP) {
      speed = LaunchSpeedY(1, draws[4]);
      offset = LaunchOffsetX(1, draws[5]);
      drawsUsed = 7;
    } else if (c.launch == BOTH) {
      speed = LaunchSpeedY(1, draws[6]);
      offset = LaunchOffsetX(1, draws[7]);
      drawsUsed = 9;
    }
    EXPECT_EQ(state.offsetX[1], offset) << c.name;
    EXPECT_EQ(state.speedY[1], speed) << c.name;
    EXPECT_EQ(state.age[1], c.launch == NONE ? 3.0f : 0.0f) << c.name;
    EXPECT_EQ(run.random().Draws(), drawsUsed) << c.name;
    // The frame still draws and remembers the particle where it stood.
    EXPECT_EQ(state.particleX, x) << c.name;
    EXPECT_EQ(state.particleY, y) << c.name;
    EXPECT_EQ(run.display().GetPixel(x, y), 8) << c.name;
    EXPECT_EQ(state.ringX[1], x) << c.name;
    EXPECT_EQ(state.ringY[1], y) << c.name;
  }
}

TEST(FrameStep, DotIsASquareWithOnePixelLeftAndOneAboveItsCorner) {
  struct Case {
    float x, y;
    int cornerX, cornerY;
  };
  // Coordinates round half to even before the dot is placed.
  const Case cases[] = {{100.5f, 50.5f, 100, 50}, {11.5f, 20.4f, 12, 20}, {0, 0, 0, 0}, {638.6f, 478.5f, 639, 478}};
  for (const Case& c : cases) {
    EruptionRun run;
    DrawDot(run.display(), c.x, c.y, 12);
    std::set<std::pair<int, int>> expected = {{c.cornerX - 1, c.cornerY}, {c.cornerX, c.cornerY - 1}};
    for (int dy = 0; dy <= 2; ++dy) {
      for (int dx = 0; dx <= 2; ++dx) expected.insert({c.cornerX + dx, c.cornerY + dy});
    }
    for (int y = c.cornerY - 3; y <= c.cornerY + 4; ++y) {
      for (int x = c.cornerX - 3; x <= c.cornerX + 4; ++x) {
        if (!OnScreen(x, y)) continue;
        const int want = expected.count({x, y}) ? 12 : 0;
        ASSERT_EQ(run.display().GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), want)
            << "dot at (" << c.x << ", " << c.y << "), first difference at " << Pixel(x, y);
      }
    }
  }
}

TEST(FrameStep, DotOnAndAcrossEveryEdgeIsTheBoxAndCircleDrawnPixelByPixel) {
  // The dot written directly where it lies wholly on the screen and clipped where it does
  // not: both against the box and the radius-1 circle set pixel by pixel from the rounded
  // coordinates. Positions step by quarters across each edge.
  auto round = [](float v) { return static_cast<int>(RoundHalfEven(v)); };
  std::vector<float> xs, ys;
  for (float v = -3.0f; v <= 3.5f; v += 0.25f) xs.push_back(v), ys.push_back(v);
  for (float v = 635.0f; v <= 641.5f; v += 0.25f) xs.push_back(v);
  for (float v = 475.0f; v <= 481.5f; v += 0.25f) ys.push_back(v);
  // Where the sum with the span lands on a tie it rounds the other way from the corner:
  // the box is then 2 wide (126.5 and a bit) or 4 wide (1.5 less a bit), and the dot
  // leaves the direct path although it lies on the screen.
  for (const float tie : {std::nextafter(126.5f, 127.0f), std::nextafter(1.5f, 0.0f)}) {
    xs.push_back(tie);
    ys.push_back(tie);
  }
  for (const float y : ys) {
    EruptionRun run;
    PixelGrid expected{};
    auto plot = [&expected](int px, int py) {
      if (OnScreen(px, py)) expected[py * SCREEN_WIDTH + px] = 9;
    };
    for (const float x : xs) {
      // The far corner as the picture defines it: the sum in extended, stored as a single.
      const int fx = round(static_cast<float>(static_cast<long double>(x) + DOT_SPAN));
      const int fy = round(static_cast<float>(static_cast<long double>(y) + DOT_SPAN));
      const int cx = round(x), cy = round(y);
      for (int py = std::min(cy, fy); py <= std::max(cy, fy); ++py) {
        for (int px = std::min(cx, fx); px <= std::max(cx, fx); ++px) plot(px, py);
      }
      plot(cx - 1, cy), plot(cx + 1, cy), plot(cx, cy - 1), plot(cx, cy + 1);
      const std::uint64_t workBefore = run.display().Work();
      DrawDot(run.display(), x, y, 9);
      ASSERT_EQ(run.display().Work() - workBefore, 2u) << "x " << x;
    }
    ASSERT_TRUE(SamePicture(run.display().Pixels(), expected)) << "y " << y;
  }
}

TEST(FrameStep, OldDotIsRepaintedBeforeTheParticleSoTheParticleShowsOnTop) {
  EruptionRun run;
  EruptionState& state = run.state();
  LaunchWorkedParticle(state);
  run.settings().fireSwitch = true;
  const std::vector<float> draws = run.UpcomingDraws(1);
  // Put the particle on the crater's axis, where the old dot just left of it is glow.
  state.offsetX[1] = static_cast<float>(-10.0L * draws[0] - 0.375L * std::cos(0.1L));
  EruptionState placed = state;
  placed.age[1] = 3;
  const float x = ParticleX(placed, run.settings(), 1, draws[0]);
  const float y = ParticleY(placed, run.settings(), 1);
  state.ringX[1] = x - 1;
  state.ringY[1] = y;

  run.Frame(1);

  ASSERT_EQ(state.ringColour, GLOW_COLOUR);
  const std::int16_t X = Rounded(x), Y = Rounded(y);
  const Display& display = run.display();
  // The old dot's square spans X-1..X+1; the new one covers X..X+2 and (X-1, Y).
  for (int dy = 0; dy <= 2; ++dy) {
    EXPECT_EQ(display.GetPixel(static_cast<std::int16_t>(X - 1), static_cast<std::int16_t>(Y + dy)), dy == 0 ? 4 : 12)
        << dy;
    EXPECT_EQ(display.GetPixel(X, static_cast<std::int16_t>(Y + dy)), 4) << dy;
  }
  EXPECT_EQ(display.GetPixel(static_cast<std::int16_t>(X - 2), Y), 12);
  EXPECT_EQ(display.GetPixel(static_cast<std::int16_t>(X - 1), static_cast<std::int16_t>(Y - 1)), 12);
  EXPECT_EQ(display.GetPixel(X, static_cast<std::int16_t>(Y - 1)), 4);
}
