/*
 * Tests the helpers for interpolation, subdivision and random numbers against known values, with
 * edge cases that give no result or stop the run.
 */
#include "control/interpolation.h"
#include "control/random_deviates.h"
#include "control/subdivision.h"
#include "support/fixture.h"

namespace dovrel::test {
namespace {

using Numeric = Fixture;
using Reals = std::vector<Real>;

TEST_F(Numeric, InterpolationExtrapolatesBothEnds) {
  // The end segments are extended: 25 lies 5 past the last point, where the slope is -1, and so
  // gives -5.
  EXPECT_THAT(Linear1D(Reals{-5, 5, 10, 15, 25}, Reals{0, 10, 20}, Reals{0, 10, 0}, screen),
              ElementsAre(-5, 5, 10, 5, -5));
  EXPECT_EQ(LinearPointer1D(4.5F, Reals{1, 2, 3, 4, 5, 6, 7, 8}, 7), 4);
  EXPECT_EQ(LinearInterp1D(5, {5, 5}, {1, 2}, screen), 2);
  EXPECT_THROW(std::ignore = LinearInterp1D(6, {5, 5}, {1, 2}, screen), RunStopped);
}

TEST_F(Numeric, SubdivisionTakesDxAsALowerBound) {
  // 599 / 300 allows one interval, since two would be 299.5 long.
  EXPECT_EQ(subdvd(0, 599, 300, 9), (Reals{0, 599}));
  EXPECT_EQ(subdvd(0, 900, 300, 4), (Reals{0, 300, 600, 900}));
  EXPECT_EQ(subdvd(500, 100, 300, 2), (Reals{500, 100}));
  EXPECT_EQ(subdvd(0, 3e38F, 1e-30F, 500), std::nullopt);
  // The 300 between 100 and 400 takes two intervals of 150. Without the old inner points, 400 /
  // 150 gives two of 200.
  EXPECT_EQ(xinsrt(Reals{0, 100, 400}, 150, true, 4), (Reals{0, 100, 250, 400}));
  EXPECT_EQ(xinsrt(Reals{0, 100, 400}, 150, true, 3), std::nullopt);
  EXPECT_EQ(xinsrt(Reals{0, 100, 400}, 150, false, 3), (Reals{0, 200, 400}));
}

TEST_F(Numeric, TheGeneratorIsTheMinimalStandard) {
  RandomDeviates deviates(1);
  EXPECT_EQ(deviates.randuv(), 16807 * 0x1p-31F);
  // This is 16807 squared, still below the modulus 2147483647.
  EXPECT_EQ(deviates.randuv(), 282475249.0F * 0x1p-31F);
  EXPECT_EQ(deviates.Seed(), 282475249);
  for (int draw = 3; draw <= 10000; ++draw) deviates.randuv();
  EXPECT_EQ(deviates.Seed(), 1043618065);  // the check value that Park and Miller publish
}

}  // namespace
}  // namespace dovrel::test
