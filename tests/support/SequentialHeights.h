#pragma once
// The heights of a compute pass one block after another on one thread, from a fresh
// generator: what the chunked heights on several threads must give.

#include <cstdint>
#include <vector>

#include "expression/ExprProgram.h"
#include "sums/PartitionEnds.h"
#include "sums/Sampler.h"

// The heights of the n subintervals from a in steps of width, by rule.
inline std::vector<double> SequentialHeights(const THeightRule& rule, double a, long double width, std::int64_t n) {
  std::vector<double> ends(static_cast<std::size_t>(n) + 1), heights(static_cast<std::size_t>(n));
  TPartitionEnds walk(a, width);
  ends[0] = a;
  walk.Fill(ends.data() + 1, n);
  TRandomGenerator random;
  TBlockScratch scratch(*rule.Program);
  SubintervalHeights(rule, ends.data(), static_cast<std::size_t>(n), heights.data(), random, &scratch);
  return heights;
}
