#pragma once
// A term that takes long to evaluate, for the tests of cancelling a compute pass: a sum of
// sines with as many of them as make one evaluation take a given time in this build on this
// machine, measured through the block evaluation that compute passes use.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "support/FakeDialogs.h"

// sin(x+1)+sin(x+2)+...+sin(x+count)
inline std::string SumOfSines(int count) {
  std::string term;
  for (int i = 1; i <= count; ++i) term += (i > 1 ? "+sin(x+" : "sin(x+") + std::to_string(i) + ")";
  return term;
}

// A sum of sines whose evaluation at one point takes at least perPoint here (the fastest of a
// few measurements, so that a busy machine makes the term heavier, never lighter).
inline std::string ExpensiveTerm(std::chrono::nanoseconds perPoint) {
  constexpr int Probe = 100;
  constexpr std::size_t Points = 64;
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  engine.SetFormulaQuietly(SumOfSines(Probe));
  TBlockScratch scratch(*engine.Program());
  double points[Points], values[Points];
  bool defined[Points];
  for (std::size_t i = 0; i < Points; ++i) points[i] = 0.01 * static_cast<double>(i);
  auto fastest = std::chrono::nanoseconds::max();
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    engine.Program()->EvaluateBlock(points, Points, values, defined, scratch);
    fastest = std::min(fastest, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start));
  }
  const double perSine = static_cast<double>(fastest.count()) / (Probe * static_cast<double>(Points));
  return SumOfSines(std::max(1, static_cast<int>(static_cast<double>(perPoint.count()) / perSine) + 1));
}
