#pragma once
// The integral of the term from a to b in 80 bits with a bound on its error, and the area
// between the graph and the x-axis.
//
// [a; b] is split where the term changes its pieces (IntegralPieces.h). Each piece is halved
// into cells until Boost.Math's seven-point Gauss-Legendre rule (or its 10- or 15-point rule,
// on cells too wide for seven nodes) has a proven error on each (GaussCell.h: values and the rule's error term from interval enclosures of the term and of
// its Taylor coefficients). Only a tiny cell next to a rough end, where the term may be
// singular, is integrated in the distance to the end (RoughEnd.h), with a bound proven as
// well: levels of Gauss cells towards the end and a core next to it from a model of the term
// as a power of the distance times bounded coefficients.
//
// The answer is a value with a bound, or a verdict:
// - DoesNotExist when the term is undefined on a part of [a; b] of positive length, or an
//   improper integral diverges;
// - NotDeterminable when no bound within the demand can be had, or the term or the integral
//   lies beyond the 80-bit range (a value beyond the double range is a value here, as the
//   term's are: exp(x) on [700; 710] has one).
// A point where the term is undefined is no value: ln(x) on [0; 1] is -1, 1/x on [-1; 1]
// does not exist.
//
// Why the bound holds: docs/exactness.md, "The integral's bound".
//
// A computation reads only the TIntegralTerm and memory of its own: several may run at once
// on worker threads. It spreads the cells of a piece over threads of its own where there are
// many (TIntegralOptions::Threads), with the same result on any number of them. It can be cancelled through an atomic flag, checked at every evaluation.

#include <atomic>

#include "integral/TypedBound.h"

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
  // Threads for the cells of a piece: 0 for one per core. The result is the same for any.
  int Threads = 0;
};

struct TIntegralReport {
  TIntegralResult Integral;  // of f from a to b as typed: negative of that from b to a, 0 for a = b
  TIntegralResult Area;      // of |f| between a and b as typed, with WithArea
  bool ChangesSign = false;  // f takes a positive and a negative value in [a; b], with WithArea
  // Of f between the stored doubles of a and b, which the sums use: what their distances
  // to the integral are measured against.
  TIntegralResult Stored;
};

// The integral of term from a to b as typed, and with options.WithArea the area. The bound
// covers the gaps between each typed decimal and its stored double. Never throws.
TIntegralReport ComputeIntegral(const TIntegralTerm& term, const TTypedBound& a, const TTypedBound& b,
                                const TIntegralOptions& options = {});
// The same for bounds that are doubles as typed: Integral and Stored are one.
TIntegralReport ComputeIntegral(const TIntegralTerm& term, double a, double b, const TIntegralOptions& options = {});
