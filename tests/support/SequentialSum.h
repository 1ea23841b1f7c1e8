#pragma once
// A compute pass's steps for one subinterval after another, as the pass took them before it
// computed its heights in blocks on several threads: the sampler's height of the subinterval,
// then the running total's addition, whose overflow ends the pass. Tests hold the sampler
// and the total's addition to these steps one subinterval at a time.

#include <cstdint>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "sums/TotalAddition.h"
#include "platform/FloatFault.h"

// total + height in 80 bits, rounded to a double, as the compute pass adds it (AddRunningTotals
// over one height); a total beyond the double range throws EEvalError (TFaultKind::Overflow)
// as the pass does.
inline double AddToSumTotal(double total, double height) {
  double sum = total;
  if (AddRunningTotals(total, &height, 1, &sum) == 0) RaiseFault(TFaultKind::Overflow);
  return sum;
}

// Height of the bar over [left; right] for task.SumKind (sampler works on task); adds it to
// task.SumTotal and sets HeightNonNegative to 1 for a height >= 0, else 0. A total beyond the
// double range is an overflow: it throws EEvalError (TFaultKind::Overflow) and leaves
// task.SumTotal as it was, with XValue and the generator moved on as for any other height.
inline double SubintervalHeight(TSampler& sampler, TTaskState& task, double left, double right,
                                std::int32_t& HeightNonNegative) {
  const double total = task.SumTotal;
  const double height = sampler.SubintervalHeightQuietly(left, right, HeightNonNegative);
  task.SumTotal = total;
  task.SumTotal = AddToSumTotal(total, height);
  return height;
}
