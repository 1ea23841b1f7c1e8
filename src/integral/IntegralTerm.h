#pragma once
// The term as the integral sees it: the compiled program for its 80-bit values and the
// interval evaluation for enclosures. A TIntegralTerm is built once from the parsed tree and
// only read afterwards, so computations on several threads may share it; each computation
// evaluates through a TTermPoints of its own, which holds the scratch memory.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "integral/TaylorEnclosure.h"
#include "integral/TermEnclosure.h"
#include "expression/ExprNode.h"

class TExprProgram;

class TIntegralTerm {
public:
  // Compiles a tree that parsed; the tree may be freed afterwards.
  explicit TIntegralTerm(const TExprNode& tree);
  ~TIntegralTerm();
  TIntegralTerm(const TIntegralTerm&) = delete;
  TIntegralTerm& operator=(const TIntegralTerm&) = delete;

  const TExprProgram& Program() const { return *FProgram; }
  const TTermEnclosure& Enclosure() const { return FEnclosure; }
  // The range of a constant of the checked list: the point itself where every literal of the
  // term with that 80-bit magnitude is its decimal exactly (0.5, 2, not 0.1), else
  // ConstantRange. A singular end at 0.5 depends on it: sqrt(x - 0.5) is defined right of it.
  TRange LiteralRange(long double value) const;

private:
  std::unique_ptr<const TExprProgram> FProgram;
  TTermEnclosure FEnclosure;
  std::vector<long double> FExactLiterals, FInexactLiterals;  // magnitudes
};

// The term of a text (decimal-point form, the variable x) parsed quietly, apart from any
// window's engine; nullptr when the parser refuses it.
std::unique_ptr<const TIntegralTerm> ParseIntegralTerm(const std::string& term);

// Thrown out of a computation whose cancel flag was raised.
struct EIntegralCancelled {};

// Thrown out of a computation that used up its evaluations.
struct EIntegralExhausted {};

// One computation's access to a term, on one thread.
class TTermPoints {
public:
  // cancel may be nullptr; budget is the most evaluations and enclosures the computation may do.
  TTermPoints(const TIntegralTerm& term, const std::atomic<bool>* cancel, std::int64_t budget);

  // The value of the term at x in 80 bits; false where the evaluation faults (the term is
  // undefined there, or its value lies beyond the 80-bit range).
  bool Value(long double x, long double& value);
  // How far value, the term's 80-bit value at x, can lie from the exact value of the term at
  // x, from the enclosure of the point.
  long double Error(long double x, long double value);
  // The enclosure of the term over [lo; hi]; see TTermEnclosure::Enclose.
  TEnclosure Enclose(long double lo, long double hi, std::int32_t watch = -1);
  // The enclosure of the term's exact values over [lo; hi] alone, tighter where e^t comes in
  // with a large t: the evaluator's own value may lie outside it.
  TEnclosure EncloseExact(long double lo, long double hi);
  // The enclosures of its Taylor coefficients over [lo; hi] up to order; see TaylorEnclosure.
  bool Taylor(long double lo, long double hi, TTaylorSeries& series, int order = TaylorOrder);
  // The enclosure of f' over [lo; hi], the series' first coefficient alone, at a fraction of
  // its cost.
  bool Slope(long double lo, long double hi, TRange& slope);
  // values (the enclosure over [lo; hi]) narrowed by the mean-value form f(m) + f'(t) (x - m)
  // with slope holding f' there: near a zero where f is smooth, plain interval arithmetic
  // loses the sign to the dependency of the operands (x^2 - 2x + 1 near 1), this form keeps it.
  TRange Centered(long double lo, long double hi, TRange values, TRange slope);
  // values narrowed by the form of the second order f(m) + f'(m) (x - m) + f''(t)/2 (x - m)^2,
  // f and f' at the midpoint m, f'' over [lo; hi]: next to a zero of higher order that f only
  // touches (x^4 - 4x^3 + 6x^2 - 4x + 1 near 1) the slope over the part is far wider than the
  // term's value, its value at the point is not.
  TRange CenteredSecond(long double lo, long double hi, TRange values);

  // The evaluations left, which may be set anew (for work done on other threads).
  std::int64_t Budget() const { return FBudget; }
  // The evaluations spent since the start.
  std::int64_t Spent() const { return FStart - FBudget; }
  void SetBudget(std::int64_t budget) { FBudget = budget; }
  const TIntegralTerm& Term() const { return FTerm; }
  const std::atomic<bool>* Cancel() const { return FCancel; }

private:
  // Counts one evaluation; throws when the computation is cancelled or out of budget.
  void Spend();

  const TIntegralTerm& FTerm;
  const std::atomic<bool>* FCancel;
  std::int64_t FBudget;
  std::int64_t FStart;
  std::vector<long double> FScratch;
  std::vector<TRange> FStack;
  TTaylorStacks FSeries;
};
