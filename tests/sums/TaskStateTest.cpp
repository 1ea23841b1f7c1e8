/*
 * Holds SumKindColor to a fixed table, one colour channel at a time through RedOf, GreenOf and
 * BlueOf.
 */
#include "sums/TaskState.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskStateTest, EachSumKindHasTheColourOfItsButton) {
  const struct {
    TSumKind Kind;
    int Red, Green, Blue;
  } Cases[] = {
      {skUpper, 128, 0, 0},     // maroon
      {skLower, 0, 0, 128},     // navy
      {skMidpoint, 0, 128, 0},  // green
      {skRandom, 128, 0, 128},  // purple
  };
  for (const auto& c : Cases) {
    const TColor color = SumKindColor(c.Kind);
    // EXPECT lets the other channels and rows still run after a mismatch; the streamed kind tells
    // which row failed.
    EXPECT_EQ(RedOf(color), c.Red) << c.Kind;
    EXPECT_EQ(GreenOf(color), c.Green) << c.Kind;
    EXPECT_EQ(BlueOf(color), c.Blue) << c.Kind;
  }
}

} // namespace
