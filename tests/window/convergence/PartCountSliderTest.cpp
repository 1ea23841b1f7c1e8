// The n slider's positions: every n from 2 to 100 one step apart, then steps that grow with n
// up to 10,000, and back from n to the nearest position.

#include "window/convergence/PartCountSlider.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(PartCountSlider, PositionsGiveTheseN) {
  const struct {
    int Position;
    std::int64_t N;
  } Cases[] = {
      {-5, 2},                       // below the first position: its n
      {0, 2},                        // the smallest n the field takes
      {1, 3},
      {98, 100},                     // the last step of +1
      {99, 102},                     // the first step by a factor of 10^(1/100)
      {SliderLastPosition - 1, 9772},
      {SliderLastPosition, 10000},
      {SliderLastPosition + 7, 10000},
  };
  for (const auto& c : Cases) EXPECT_EQ(SliderPartCount(c.Position), c.N) << c.Position;
  EXPECT_EQ(SliderLastPosition, 298);
}

TEST(PartCountSlider, EverySmallNIsReachableAndNGrowsWithEveryStep) {
  for (std::int64_t n = 2; n <= 100; ++n) EXPECT_EQ(SliderPartCount(SliderPosition(n)), n) << n;
  for (int position = 1; position <= SliderLastPosition; ++position) {
    const std::int64_t step = SliderPartCount(position) - SliderPartCount(position - 1);
    EXPECT_GE(step, 1) << position;
    // No step skips more than a few per cent of n: the bars change a little at a time.
    EXPECT_LE(step, SliderPartCount(position - 1) / 40 + 1) << position;
  }
}

TEST(PartCountSlider, AnNGoesToTheNearestPosition) {
  for (int position = 0; position <= SliderLastPosition; ++position)
    EXPECT_EQ(SliderPosition(SliderPartCount(position)), position) << position;
  const struct {
    std::int64_t N;
    int Position;
  } Cases[] = {
      {1, 0},          // below 2: the first position
      {-7, 0},
      {101, 98},       // between 100 and 102, equally near: the lower one
      {9900, SliderLastPosition},
      {2147483647, SliderLastPosition},
  };
  for (const auto& c : Cases) EXPECT_EQ(SliderPosition(c.N), c.Position) << c.N;
}

} // namespace
