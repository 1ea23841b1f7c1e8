#pragma once
// Running totals to start from in the random tests of the total's additions: of either sign
// by the run's number, in a random binade, anywhere in it or next to one of its edges.

#include <cmath>
#include <random>

struct TRandomStart {
  int Exponent;   // of the total's binade
  double Total;
  double Sign;    // the total's
  double Unit;    // the spacing of the doubles in the binade
};

inline TRandomStart RandomStartNearBinadeEdges(std::mt19937_64& generator, int run,
                                               std::uniform_int_distribution<int>& exponents) {
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  const int e = exponents(generator);
  const double sign = run % 3 == 0 ? -1.0 : 1.0;
  double total = sign * std::ldexp(run % 5 == 0 ? 1.0 + 0x1p-40 * unit(generator) : unit(generator), e);
  if (run % 7 == 0) total = sign * std::ldexp(2.0 - 0x1p-45 * unit(generator), e);
  return {e, total, sign, std::ldexp(1.0, e - 52)};
}
