#pragma once
// Enclosures of the Taylor coefficients of the term over a range where it is defined and
// smooth: coefficient k holds f^(k)(t) / k! for every t of the range. They come from the
// recurrences of automatic differentiation (products, quotients, e^u, ln u, sqrt u, sin and
// cos together, arctangents through their derivatives) done in interval arithmetic on the
// term's compiled list, and give the error of a Gauss-Legendre rule a proven bound.
//
// The coefficients are those of the exact function (sin of an argument from 2^63 on is 0, as
// the evaluator has it); abs, sgn and h keep one branch on a smooth range.

#include <array>
#include <vector>

#include "integral/TermEnclosure.h"

// Enough coefficients for the seven-point Gauss-Legendre rule, whose error involves f^(14),
// and room for those of the ten- and fifteen-point rules, f^(20) and f^(30), which only some
// cells compute.
inline constexpr int TaylorOrder = 14;
inline constexpr int TenPointOrder = 20;
inline constexpr int MaxTaylorOrder = 30;
using TTaylorSeries = std::array<TRange, MaxTaylorOrder + 1>;

// Working memory of one thread: stacks of series as long as the orders asked for need.
struct TTaylorStacks {
  std::vector<std::array<TRange, 2>> Slope;
  std::vector<std::array<TRange, TaylorOrder + 1>> Seven;
  std::vector<std::array<TRange, TenPointOrder + 1>> Ten;
  std::vector<TTaylorSeries> Fifteen;
};

// The coefficients of term over [lo; hi]; false where the range is not smooth and defined or
// a coefficient cannot be bounded. stack is working memory of the caller's thread. Only the
// coefficients up to order (at least 1, at most MaxTaylorOrder) are computed, the same as
// those of the whole series; those above it are 0, no bounds.
bool TaylorEnclosure(const TTermEnclosure& term, long double lo, long double hi, TTaylorStacks& stack,
                     TTaylorSeries& result, int order = TaylorOrder);
