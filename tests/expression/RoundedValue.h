#pragma once
// What the sampler makes of the term at one point, through the point runner: the reference
// that every block of points (columns or machine code) must give point for point.

#include <cmath>

#include "expression/ExprEngine.h"

// The result rounded to a double, or undefined.
struct TRounded {
  bool Defined = false;
  double Value = 0;
};

inline TRounded RoundedAt(const TExprEngine& engine, double x) {
  const long double point = x;
  long double result = 0;
  TFaultKind kind;
  if (!engine.TryEvaluate({&point, 1}, result, kind)) return {};
  const double value = static_cast<double>(result);
  if (!std::isfinite(value)) return {};
  return {true, value};
}
