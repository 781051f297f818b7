/*
 * Checks the launch formulas against worked values first, then uses those same formulas as the
 * reference for LaunchParticle and FillLaunchTables. The later tests therefore prove which random
 * number goes where, not the arithmetic. They look ahead with UpcomingDraws, which reads from a
 * copy of the source, so it must be called before the launch under test.
 */
#include <cmath>

#include "eruption/LaunchTables.h"
#include "tests/fixtures/EruptionFixture.h"

namespace {

constexpr float JUST_BELOW_ONE = 0.99999994f;  // the largest number the source can give

}  // namespace

TEST(LaunchTables, ParticleOneWithBothNumbersAHalf) {
  // The number 0.5 gives a factor of 10 for the offset and 2 for the speed: 10 * cos(1) = 5.4030
  // and -2 * sin(1) = -1.6829.
  EXPECT_NEAR(LaunchOffsetX(1, 0.5f), 5.4030, 0.00005);
  EXPECT_NEAR(LaunchSpeedY(1, 0.5f), -1.6829, 0.00005);
}

TEST(LaunchTables, RangesFollowTheCosineAndSineOfTheNumber) {
  struct Case {
    std::int16_t n;
    double cosine, sine;
  };
  const Case cases[] = {{1, 0.5403, 0.8415},   {11, 0.0044, -1.0000}, {22, -1.0000, -0.0089},
                        {33, -0.0133, 0.9999}, {44, 0.9998, 0.0177},  {50, 0.9650, -0.2624}};
  for (const Case& c : cases) {
    // Four decimals in the table can be off by 0.00005; times the largest factor, 15, that is
    // 0.00075, just inside the tolerance.
    const double tolerance = 0.001;
    EXPECT_NEAR(LaunchOffsetX(c.n, 0.0f), 5 * c.cosine, tolerance) << c.n;
    EXPECT_NEAR(LaunchOffsetX(c.n, JUST_BELOW_ONE), 15 * c.cosine, tolerance) << c.n;
    // The sine's sign is dropped, so particle 11 with sine -1.0000 still gets -1 to -3, and the
    // speed stays upward.
    EXPECT_NEAR(LaunchSpeedY(c.n, 0.0f), -std::fabs(c.sine), tolerance) << c.n;
    EXPECT_NEAR(LaunchSpeedY(c.n, JUST_BELOW_ONE), -3 * std::fabs(c.sine), tolerance) << c.n;
  }
}

TEST(LaunchTables, LaunchTakesOneNumberEachInTheOrderAskedAndKeepsTheAge) {
  for (const bool speedFirst : {false, true}) {
    EruptionRun run;
    run.random().SetState(0x123456);
    // A nonzero age makes an unwanted reset visible.
    run.state().age[7] = 27;
    const std::vector<float> draws = run.UpcomingDraws(2);
    LaunchParticle(run.random(), run.state(), 7, speedFirst);
    const float offsetDraw = speedFirst ? draws[1] : draws[0];
    const float speedDraw = speedFirst ? draws[0] : draws[1];
    EXPECT_EQ(run.state().offsetX[7], LaunchOffsetX(7, offsetDraw)) << speedFirst;
    EXPECT_EQ(run.state().speedY[7], LaunchSpeedY(7, speedDraw)) << speedFirst;
    // Guards the test itself: if both numbers gave the same offset, a swapped order would pass
    // unnoticed.
    EXPECT_NE(run.state().offsetX[7], LaunchOffsetX(7, speedDraw)) << speedFirst;
    EXPECT_EQ(run.state().age[7], 27.0f) << speedFirst;
    EXPECT_EQ(run.random().Draws(), 2u) << speedFirst;
  }
}

TEST(LaunchTables, FillLaunchesAll150InOrderWithTwoNumbersEach) {
  EruptionRun run;
  const std::vector<float> draws = run.UpcomingDraws(2 * LAUNCH_TABLE_SIZE);
  run.Fill();
  EXPECT_EQ(run.random().Draws(), 300u);
  const EruptionState& state = run.state();
  for (std::int16_t n = 1; n <= LAUNCH_TABLE_SIZE; ++n) {
    // Particle n takes the pair at 2n - 2 and 2n - 1, so particle 3 uses draws[4] for its offset
    // and draws[5] for its speed.
    EXPECT_EQ(state.offsetX[n], LaunchOffsetX(n, draws[2 * n - 2])) << n;
    EXPECT_EQ(state.speedY[n], LaunchSpeedY(n, draws[2 * n - 1])) << n;
    EXPECT_EQ(state.age[n], 0.0f) << n;
    const long double angle = n;
    // The factor runs from 5 to 15 and is never negative, so the offset keeps the sign of the
    // cosine.
    EXPECT_EQ(std::signbit(state.offsetX[n]), std::signbit(std::cos(angle))) << n;
    EXPECT_NE(state.offsetX[n], 0.0f) << n;
    EXPECT_LE(state.speedY[n], static_cast<float>(-std::fabs(std::sin(angle)))) << n;
  }
}
