#pragma once
// The right ends of the partition: x_0 = a, x_k = x_{k-1} + (b - a)/n, the sum formed in
// 80 bits and rounded to a double. Done literally, every end waits for the previous one to
// be stored and reloaded through the x87 unit. Inside one binade, though, the ends step by a
// constant amount that a double holds exactly, so after three literal steps agree the ends
// come from plain double additions: the same values, several times faster.
// Why this is exact: docs/exactness.md, "Partition ends".

#include <cstdint>

class TPartitionEnds {
public:
  // Starts at x_0 = a; width = (b - a)/n in 80 bits.
  TPartitionEnds(double a, long double width) : FEnd(a), FPrevious(a), FBeforePrevious(a), FWidth(width) {}

  // Calls visit(k, x_k) for k = 1 ... n in order until it returns false; false then. The
  // current end lives in a register here, which the speed of the bar stage depends on.
  template <class TVisit>
  bool ForEach(std::int64_t n, TVisit&& visit) {
    double end = FEnd;
    double step = FStep;
    std::int64_t run = FRun;
    bool going = true;
    for (std::int64_t k = 1; k <= n && going; ++k) {
      if (run > 0) {
        --run;
        end += step;  // exact: every end of the run lies on the same binade's grid
      } else {
        FEnd = end;
        FRun = 0;
        end = StepLiterally();
        step = FStep;
        run = FRun;
      }
      going = visit(k, end);
    }
    FEnd = end;
    FRun = run;
    return going;
  }

  // Writes the next count ends to out: the same as ForEach over them. Inside a run each end
  // is computed from the run's start, without waiting for the one before.
  void Fill(double* out, std::int64_t count) { Walk(out, count); }

  // Moves on by count ends without writing them: the same as Fill, in O(1) inside a run.
  void Skip(std::int64_t count) { Walk(nullptr, count); }

  // The next end, one step on: the same as ForEach over one end.
  double Next() {
    if (FRun > 0) {
      --FRun;
      FEnd += FStep;
      return FEnd;
    }
    return StepLiterally();
  }

  // The latest end given (x_0 = a before the first).
  double Current() const { return FEnd; }

  // Steps over the next ends, at most limit of them, as long as they lie before threshold in
  // the direction of the ends (increasing: end < threshold, else end > threshold), and gives
  // their count; the end after them is the first one at or past threshold. Inside a run this
  // is one exact jump instead of one addition per end. threshold is not NaN.
  std::int64_t SkipBefore(double threshold, bool increasing, std::int64_t limit);

  // Ends left in the current run and their step: the next RunLeft() ends are Current() +
  // j * RunStep() for j = 1 ... RunLeft(), each such sum exact in double precision.
  std::int64_t RunLeft() const { return FRun; }
  double RunStep() const { return FStep; }
  // The end count ends further along the run, count <= RunLeft(); exact.
  double RunEnd(std::int64_t count) const { return FEnd + static_cast<double>(count) * FStep; }
  // Moves count ends along the run at once, count <= RunLeft().
  void JumpInRun(std::int64_t count) {
    FEnd = RunEnd(count);
    FRun -= count;
  }

private:
  // Fill, or Skip where out is null.
  void Walk(double* out, std::int64_t count);
  double StepLiterally();
  void StartRun();

  double FEnd;
  double FPrevious;        // the two ends before FEnd, for the check that starts a run
  double FBeforePrevious;
  int FKnownEnds = 1;      // ends of the last literal steps held above, FEnd included; 0 in a run
  long double FWidth;
  double FStep = 0;
  std::int64_t FRun = 0;   // ends left in the current run
};
