#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "landscape/GroundTexture.h"
#include "landscape/QuickCosine.h"
#include "platform/Numbers.h"
#include "platform/RandomSource.h"
#include "tests/fixtures/TestSupport.h"

namespace {

// The colour worked out wholly in extended precision.
int ExtendedColour(int column, int row, float r) {
  const long double argument = static_cast<long double>(column) / 100.0L * row * static_cast<long double>(r);
  return static_cast<int>(RoundHalfEven(std::fabs(std::cos(argument) * 10.0L)));
}

// How far ten times the cosine lies from the nearest half, in extended precision.
long double DistanceFromHalf(int column, int row, float r) {
  const long double argument = static_cast<long double>(column) / 100.0L * row * static_cast<long double>(r);
  const long double value = std::fabs(std::cos(argument) * 10.0L);
  return std::fabs(value - std::floor(value) - 0.5L);
}

}  // namespace

TEST(GroundTexture, MatchesTheExtendedColourOverTheWholeGround) {
  for (const double seed : {0.0, 45000.5, 86399.0}) {
    RandomSource random;
    if (seed != 0) random.Seed(seed);
    for (int column = 0; column <= 640; column += 2) {
      for (int row = 295; row <= 450; ++row) {
        const float r = random.Next();
        ASSERT_EQ(TextureColour(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), r),
                  ExtendedColour(column, row, r))
            << Pixel(column, row) << " r " << r;
      }
    }
  }
}

TEST(GroundTexture, ValuesNextToAHalfMatchTheExtendedColour) {
  // Aim r at arguments whose ten-fold cosine is a half and keep the ground points that
  // come closest: these are the ones that need the extended cosine.
  int nearHalf = 0;
  int closerThanTheQuickPathTrusts = 0;
  for (int column = 2; column <= 640; column += 2) {
    for (int row = 295; row <= 450; ++row) {
      const long double scale = column / 100.0L * row;
      for (int half = 0; half < 10; ++half) {
        const long double target = std::acos((half + 0.5L) / 10.0L);
        const long double turns = std::floor(scale / (2 * std::numbers::pi_v<long double>));
        const long double argument = target + turns * 2 * std::numbers::pi_v<long double>;
        const float aimed = static_cast<float>(argument / scale);
        for (const float r : {aimed, std::nextafter(aimed, 0.0f), std::nextafter(aimed, 1.0f)}) {
          if (!(r >= 0 && r < 1) || DistanceFromHalf(column, row, r) > 1e-7L) continue;
          ++nearHalf;
          closerThanTheQuickPathTrusts += DistanceFromHalf(column, row, r) < 1e-9L;
          ASSERT_EQ(TextureColour(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), r),
                    ExtendedColour(column, row, r))
              << Pixel(column, row) << " r " << r;
        }
      }
    }
  }
  EXPECT_GT(nearHalf, 100);
  EXPECT_GT(closerThanTheQuickPathTrusts, 0);
}

TEST(GroundTexture, NextToAHalfTheExtendedCosineDecidesWhereTheDoubleOneWouldNot) {
  // On the ground itself no point lies close enough to a half for the double cosine to
  // round it the other way (a search over every column, row and crossing of a half found
  // none), so these points come from further down the same texture: each is within 1e-9 of
  // a half, and the double and the extended cosine fall on either side of it. Only the
  // extended path gives the colour.
  struct Case {
    std::int16_t column, row;
    float r;
    int colour;  // the extended colour; the double path alone gives the other neighbour
  };
  const Case cases[] = {
      {612, 1038, 0x1.ae5534p-1f, 1},
      {624, 2857, 0x1.97f88cp-1f, 6},
      {630, 1117, 0x1.bbc782p-1f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtendedColour(c.column, c.row, c.r), c.colour) << Pixel(c.column, c.row);
    EXPECT_LT(DistanceFromHalf(c.column, c.row, c.r), 1e-9L) << Pixel(c.column, c.row);
    EXPECT_EQ(TextureColour(c.column, c.row, c.r), c.colour) << Pixel(c.column, c.row);
  }
}

TEST(QuickCosine, WithinItsStatedBoundOfTheExtendedCosine) {
  // Every argument kind the ground makes and the edges of each half turn: small, near odd
  // multiples of pi/2 (where the reduction changes turn and the cosine is 0), near
  // multiples of pi (where it is 1) and up to the limit.
  RandomSource random;
  long double worst = 0;
  auto check = [&worst](double x) {
    const long double error = std::fabs(QuickCosineMagnitude(x) - std::fabs(std::cos(static_cast<long double>(x))));
    worst = std::max(worst, error);
    ASSERT_LT(error, 6e-15L) << "x " << x;
  };
  for (int i = 0; i < 200000; ++i) {
    check(static_cast<double>(random.Next()) * QUICK_COSINE_LIMIT);
    check(static_cast<double>(random.Next()) * 4);
  }
  for (int quarter = 0; quarter < 5200; ++quarter) {
    const double edge = static_cast<double>(quarter * std::numbers::pi_v<long double> / 4);
    check(-edge);
    for (const double x : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e9)}) {
      if (x < QUICK_COSINE_LIMIT) check(x);
    }
  }
  for (const double x : {0.0, -0.0, 1e-300, -2.5, -4095.9}) check(x);
  EXPECT_GT(worst, 0);  // the bound is met by measuring, not by calling the library
}

TEST(GroundTexture, MatchesTheExtendedColourOnManyGrounds) {
  // The quick path's decisions against the extended colour on grounds from many seeds.
  RandomSource seeds;
  for (int ground = 0; ground < 60; ++ground) {
    RandomSource random;
    random.Seed(static_cast<double>(seeds.Next()) * 86400.0);
    for (int column = 0; column <= 640; column += 2) {
      for (int row = 295; row <= 450; ++row) {
        const float r = random.Next();
        ASSERT_EQ(TextureColour(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), r),
                  ExtendedColour(column, row, r))
            << "ground " << ground << " " << Pixel(column, row) << " r " << r;
      }
    }
  }
}
