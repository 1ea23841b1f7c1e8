#pragma once
// The integral of the term from a to b in 80 bits with a bound on its error, and the area
// between the graph and the x-axis.
//
// [a; b] is split where the term changes its pieces (IntegralPieces.h). Each piece is halved
// into cells until Boost.Math's seven-point Gauss-Legendre rule has a proven error on each
// (GaussCell.h: values and the rule's error term from interval enclosures of the term and of
// its Taylor coefficients). Only a tiny cell next to a rough end, where the term may be
// singular, goes to Boost's tanh-sinh rule, checked by tanh-sinh over its two halves; there
// the bound is the rules' estimate, and where the 80-bit numbers cannot come closer to the end
// (or the term is undefined right next to it) an extrapolation of the term's growth.
//
// The answer is a value with a bound, or a verdict:
// - DoesNotExist when the term is undefined on a part of [a; b] of positive length (as for
//   EvalAt, a value beyond the double range is undefined), or an improper integral diverges;
// - NotDeterminable when no bound within the demand can be had, or the integral lies beyond
//   the double range.
// A point where the term is undefined is no value: ln(x) on [0; 1] is -1, 1/x on [-1; 1]
// does not exist.
//
// Why the bound holds: docs/exactness.md, "The integral's bound".
//
// A computation reads only the TIntegralTerm and memory of its own: several may run at once
// on worker threads. It can be cancelled through an atomic flag, checked at every evaluation.

#include <atomic>

class TIntegralTerm;

enum class TIntegralOutcome {
  Value,            // Value and Bound hold the integral: |Value - integral| <= Bound
  DoesNotExist,     // "existiert nicht"
  NotDeterminable,  // "nicht bestimmbar"
  Cancelled,        // the cancel flag was raised
};

struct TIntegralResult {
  TIntegralOutcome Outcome = TIntegralOutcome::NotDeterminable;
  long double Value = 0;
  long double Bound = 0;
};

struct TIntegralOptions {
  // The largest bound accepted, relative to the integral of |f| over [a; b]; a result that
  // cannot be bounded as tightly is NotDeterminable.
  long double RelativeDemand = 0x1p-30L;
  // Raised by another thread to end the computation (outcome Cancelled); may be nullptr.
  const std::atomic<bool>* Cancel = nullptr;
  // Also compute the area and whether the term changes its sign. The zeros of the term then
  // split the pieces as well, which costs a little more.
  bool WithArea = false;
};

struct TIntegralReport {
  TIntegralResult Integral;  // of f from a to b: negative of that from b to a, 0 for a = b
  TIntegralResult Area;      // of |f| between a and b, with WithArea
  bool ChangesSign = false;  // f takes a positive and a negative value in [a; b], with WithArea
};

// The integral of term from a to b, and with options.WithArea the area. Never throws.
TIntegralReport ComputeIntegral(const TIntegralTerm& term, double a, double b, const TIntegralOptions& options = {});
