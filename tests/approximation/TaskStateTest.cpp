/*
 * Pins the state a new task starts with and the colour that belongs to each of four sum kinds, so
 * a changed default or colour shows up here.
 */
#include "approximation/TaskState.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskStateTest, StartsEmptyWithNoSumKind) {
  const TTaskState task;
  EXPECT_EQ(task.Term, "");
  EXPECT_EQ(task.IntervalA, 0);
  EXPECT_EQ(task.IntervalB, 0);
  EXPECT_EQ(task.PartCount, 0);
  EXPECT_EQ(task.SumKind, skNone);
  EXPECT_EQ(task.SamplesPerPart, 0);
  EXPECT_EQ(task.SumTotal, 0);
  EXPECT_EQ(task.XValue, 0);
  EXPECT_FALSE(task.InputsChanged);
  EXPECT_FALSE(task.RedrawOnEnter);
}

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
    // Compared channel by channel, so the expected values do not depend on how TColor packs them.
    const TColor color = SumKindColor(c.Kind);
    EXPECT_EQ(RedOf(color), c.Red) << c.Kind;
    EXPECT_EQ(GreenOf(color), c.Green) << c.Kind;
    EXPECT_EQ(BlueOf(color), c.Blue) << c.Kind;
  }
}

} // namespace
