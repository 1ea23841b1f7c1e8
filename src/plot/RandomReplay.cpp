/*
 * Keeps the generator state and the task of a random compute pass, so that a redraw can regenerate
 * any one draw without storing the points.
 */
#include "plot/RandomReplay.h"

void TRandomReplay::Record(const TTaskState& task, const TRandomGenerator& start) {
  FRecorded = true;
  FStart = start;
  FTerm = task.Term;
  FIntervalA = task.IntervalA;
  FIntervalB = task.IntervalB;
  FPartCount = task.PartCount;
}

bool TRandomReplay::Applies(const TTaskState& task) const {
  return FRecorded && task.SumKind == skRandom && task.Term == FTerm && task.IntervalA == FIntervalA &&
         task.IntervalB == FIntervalB && task.PartCount == FPartCount;
}

// k = 1 skips nothing; k = 0 would wrap to 2^64 - 1 skips.
TRandomGenerator TRandomReplay::Before(std::int64_t k) const {
  TRandomGenerator generator = FStart;
  // The compute pass draws once per subinterval, in the order of k.
  generator.Skip(static_cast<std::uint64_t>(k - 1));
  return generator;
}
