#pragma once
// The numbers behind a partition sum: the guarded value of f, the bar height over one
// subinterval, the sample-count rule, the random points and the value of the sum.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sums/TaskState.h"
#include "sums/TotalAddition.h"

class TExprEngine;
class TExprProgram;
class TBlockScratch;

// Linear congruential generator of the random-points sum; seed 0 at program start.
class TRandomGenerator {
public:
  // Advances the seed to seed * 134775813 + 1 mod 2^32 and gives seed / 2^32.
  long double Next();
  // Advances the seed as count calls of Next would, in O(log count) steps.
  void Skip(std::uint64_t count);
  std::uint32_t Seed = 0;
};

// What the height of a subinterval depends on besides its ends, fixed for a whole pass. The
// rule shares the compiled term, so it stays valid whatever term the engine takes meanwhile;
// a copy costs an atomic count, so copy the rule once per pass, not per point.
struct THeightRule {
  std::shared_ptr<const TExprProgram> Program;  // nullptr: no term, every point is undefined
  TSumKind SumKind = skNone;              // skUpper ... skRandom
  std::int32_t SamplesPerPart = 2;        // 2 ... TBlockScratch::BlockSize
};

// The heights of the subintervals [ends[k]; ends[k + 1]], k = 0 ... count - 1, each exactly
// what SubintervalHeightQuietly gives for it, without adding them up; the random kind draws one
// value per subinterval from random. The sample points of many subintervals are evaluated
// together, a block at a time, in scratch (made for rule.Program; unused without one).
void SubintervalHeights(const THeightRule& rule, const double* ends, std::size_t count, double* heights,
                        TRandomGenerator& random, TBlockScratch* scratch);

// The point that SubintervalHeightQuietly evaluates last for [left; right], which it leaves in
// XValue; random as it stands before that subinterval's draw.
double LastSamplePoint(const THeightRule& rule, double left, double right, TRandomGenerator random);

// Sample points per subinterval for upper and lower sums: 5 below 20, 3 up to 100, else 2.
std::int32_t SamplesForPartCount(std::int64_t n);

class TSampler {
public:
  TSampler(TExprEngine& engine, TTaskState& task, TRandomGenerator& random)
      : Engine(engine), Task(task), Random(random) {}

  // Value of the term at x; never throws: an undefined value (any evaluation error, or a
  // result beyond the double range) sets failed and gives 0.
  double EvalAt(double x, bool& failed);

  // Height of the bar over [left; right] for Task.SumKind, as a redraw pass needs it: adds
  // it to Task.SumTotal and sets HeightNonNegative to 1 for a height >= 0, else 0. Nobody
  // sees a redraw's total, so a total beyond the double range becomes infinite. (A compute
  // pass takes its heights from SubintervalHeights and ends with an overflow there.)
  double SubintervalHeightQuietly(double left, double right, std::int32_t& HeightNonNegative);
  // SubintervalHeightQuietly of the random-points kind at the point that drawn gives with its
  // next draw; the sampler's own generator moves on by one draw all the same.
  double ReplayedHeightQuietly(double left, double right, TRandomGenerator drawn, std::int32_t& HeightNonNegative);

  // The rule SubintervalHeightQuietly follows now (the term, the kind, the sample count), and the
  // generator it draws from: for computing many heights at once.
  THeightRule Rule() const;
  TRandomGenerator& Generator() { return Random; }

  // Moves the random generator on as count random-points heights would.
  void SkipRandomDraws(std::uint64_t count) { Random.Skip(count); }

private:
  // The height alone, without adding it to the total; the random kind draws from random.
  double HeightOf(double left, double right, TRandomGenerator& random, std::int32_t& HeightNonNegative);

  TExprEngine& Engine;
  TTaskState& Task;
  TRandomGenerator& Random;
};


// The value of the sum, (b - a) * SumTotal / n in 80 bits, in that order.
long double SumValue(const TTaskState& task);
