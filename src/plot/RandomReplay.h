#pragma once
// The random points of the latest random-points compute pass, kept for the redraws after it.
// A redraw draws one bar per column over a stretch of subintervals; where a random compute
// pass of the same task went before, each bar shows the height that pass measured in the
// subinterval where the bar ends, at the point it drew there. On the compute pass's own view
// those are exactly its bars (it drew each with the height of the subinterval whose right end
// first reached a new column); on any other view, the bars stand on the compute pass's points,
// so that pan, zoom and resize change the picture only as the view changes, and the bars
// stay those of the value in the result line. The generator itself moves on as before.
// Why these are the compute pass's bars: docs/exactness.md, "Random replay".

#include <cstdint>
#include <string>

#include "sums/Sampler.h"
#include "sums/TaskState.h"

class TRandomReplay {
public:
  // A random-points compute pass over task has computed all its heights, drawing from start.
  void Record(const TTaskState& task, const TRandomGenerator& start);
  // Redraws draw fresh points again (as after a sum of another kind, or a take-over of the
  // inputs, which empties the result lines).
  void Forget() { FRecorded = false; }

  // Whether a redraw of task replays the recorded pass: random points, and the term, bounds
  // and n of that pass.
  bool Applies(const TTaskState& task) const;
  // The generator as the recorded pass had it before the draw for subinterval k (k >= 1).
  TRandomGenerator Before(std::int64_t k) const;

private:
  bool FRecorded = false;
  TRandomGenerator FStart;
  std::string FTerm;
  double FIntervalA = 0;
  double FIntervalB = 0;
  std::int64_t FPartCount = 0;
};
