#pragma once
// The running total of a compute pass: the heights of its n subintervals from
// TParallelHeights, chunk by chunk in order, each added to the total as SubintervalHeight adds
// it. The bar stage and the partition sums without bars walk the same loop.

#include <cstdint>
#include <vector>

#include "sums/BinadeSteps.h"
#include "sums/ParallelHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"

class TPassTotals {
public:
  // One chunk with its running totals: subintervals First + 1 ... First + Count with the ends
  // Ends[0] ... Ends[Count] and the heights Heights[0] ... Heights[Count - 1]; Total(j) is the
  // total after subinterval First + j + 1 for j < Added. Added is Count, or the j whose height
  // carries the total beyond the double range (the pass ends there with an overflow).
  struct TChunk {
    std::int64_t First = 0;
    std::int64_t Count = 0;
    const double* Ends = nullptr;
    const double* Heights = nullptr;
    std::int64_t Added = 0;

    double Total(std::int64_t j) const { return Totals != nullptr ? Totals[j] : InSteps.At(j); }

    // Either every total added up, or (Totals null) the worker's steps, where the whole chunk
    // stays in the binade of the total at its start.
    const double* Totals = nullptr;
    TStepTotals InSteps;
  };

  // The n subintervals from x_0 = a in steps of width ((b - a)/n in 80 bits), added to total;
  // rule, random, threads and control as TParallelHeights takes them.
  TPassTotals(const THeightRule& rule, double a, long double width, std::int64_t n, TRandomGenerator& random,
              std::int32_t threads, double total, THeightControl control = {});
  TPassTotals(const TPassTotals&) = delete;
  TPassTotals& operator=(const TPassTotals&) = delete;

  // The next chunk in order, valid until the next call; false after the last one, or before
  // it once control stopped the computation; what computing it threw comes out here. After a
  // chunk with Added < Count the total stays as before the overflowing height.
  bool Next(TChunk& chunk);
  // As TParallelHeights::Finish: the generator then stands where the sequential pass leaves
  // it after done subintervals.
  void Finish(std::int64_t done) { FHeights.Finish(done); }
  // The total after the last height added.
  double Total() const { return FTotal; }

private:
  TPartitionEnds FEnds;  // the walk TParallelHeights moves on; declared first, it outlives it
  TParallelHeights FHeights;
  std::vector<double> FTotals;
  std::vector<std::int64_t> FCorrections;  // one for each tie of a chunk in steps
  double FTotal;
};
