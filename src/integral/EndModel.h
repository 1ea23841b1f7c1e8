#pragma once
// The term next to an end e of a piece as a function of the distance t to it (x = e + t at a
// left end, x = e - t at a right one): f = t^p (c_0(t) + c_1(t) t + ... + c_D(t) t^D) for t in
// a range [t1; t2], with p one fixed number of a range and each c_i(t) a function of t bounded
// by an interval. The polynomial part is kept through + - and products, so that 1 - x at the
// end 1 becomes t exactly, however close to 1 the point lies that 80 bits cannot tell from it;
// square roots, quotients and powers keep the power of t and bound the rest by an interval.
// This is what a singular end needs: |f| <= t^p max|c| proves the integral of the part next
// to the end (t^p integrates in closed form), and its growth tells divergence for certain.
// The model covers the exact term wherever the term is defined; where an operation may fail
// or has no rule here, there is no model (Valid is false).

#include <array>
#include <vector>

#include "integral/IntervalArithmetic.h"

class TIntegralTerm;

// The degree of the polynomial part, and the order of the series of roots and powers: 12
// lets the model settle cells of 2^-8 next to the end of 1/sqrt(1-x^2) at once, where 3
// needed some twenty levels of narrower cells (higher degrees cost more per operation than
// they save in cells).
inline constexpr int EndDegree = 12;

// Next to the end (t from 0) a logarithm keeps a term of its own, t^q ln(t) L(t) with L(t)
// bounded by an interval: its integral is known in closed form, so that the core of ln x is
// bounded to a few units of its last place instead of to about half its size.
struct TEndModel {
  TRange Power{0, 0};
  std::array<TRange, EndDegree + 1> Coefficients{};
  bool Valid = true;
  TRange LogPower{0, 0};
  TRange LogCoefficient{0, 0};  // L; zero where the model has no logarithmic term
};

// Where the model is taken: the end, which side of it the piece lies on, and the range of t.
struct TEndRange {
  long double End = 0;
  bool Left = true;  // the piece lies above the end: x = End + t
  long double T1 = 0, T2 = 0;
};

// The model of the term over range (0 <= T1 <= T2); stack is working memory of the caller.
TEndModel ModelNearEnd(const TIntegralTerm& term, const TEndRange& range, std::vector<TEndModel>& stack);

// The model without its logarithmic term: ln t bounded by a range (t1 > 0) or, from t = 0 on,
// as t^-e (t^e ln t) with t^e ln t in [-6; 0] for t <= 1, e = 1/16.
TEndModel PlainModel(const TEndModel& model, long double t1, long double t2);
// The range of c_0(t) + c_1(t) t + ... over [t1; t2] (of the plain model).
TRange CoefficientRange(const TEndModel& model, long double t1, long double t2);
// The range of t^d over [t1; t2] (0 <= t1 <= t2) for each d in the range.
TRange PowerRange(long double t1, long double t2, TRange d);
// The range of the term's values over [t1; t2] from its model there.
TRange ModelValues(const TEndModel& model, long double t1, long double t2);
// The integral of the model over [0; w], and of its absolute value: each t^(p+i) c_i(t) has
// its integral in c_i's range times w^(p+i+1)/(p+i+1), and t^q ln(t) L(t), of one sign for
// w <= 1, its integral in L's range times w^(q+1) (ln w/(q+1) - 1/(q+1)^2). Needs p > -1 and
// q > -1 (false otherwise).
bool ModelIntegral(const TEndModel& model, long double w, TRange& integral, long double& absolute);
