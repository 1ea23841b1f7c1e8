#include "integral/TaylorEnclosure.h"

#include <algorithm>
#include <cfloat>

#include "expression/ElementaryFunctions.h"
#include "expression/FunctionList.h"
#include "expression/OperationList.h"

namespace {

using namespace Interval;

// The notes of the interval operations and the order up to which the series are computed:
// coefficient k of every recurrence needs only those below k, so that a series cut at a
// lower order has the very same coefficients up to it, and 0 above.
struct TSeriesNotes : TNotes {
  int Order = TaylorOrder;
};

bool IsZero(TRange r) { return r.Lo == 0 && r.Hi == 0; }

TRange Scaled(TRange x, long double factor, TSeriesNotes& s) { return Mul(x, {factor, factor}, s); }
TRange Divided(TRange x, long double divisor, TSeriesNotes& s) { return Div(x, {divisor, divisor}, s); }

TRange ArcTangent(TRange a) {
  return Widened(Elementary::ArcTan2(a.Lo, 1), Elementary::ArcTan2(a.Hi, 1), UnitUlps);
}

// The recurrences on series of Size + 1 coefficients: one length for each order asked for,
// so that a slope does not carry the thirty coefficients of the longest rule's series.
template <int Size>
struct TRecurrences {
  using TSeries = std::array<TRange, Size + 1>;

  static TSeries ConstantSeries(TRange c) {
    TSeries v{};
    v[0] = c;
    return v;
  }


  // The convolution with an interval operation for every product and sum, each widened on its
  // own; where a bound is not finite, it notes what the fast sum below cannot.
  static TRange ConvolutionStepByStep(const TSeries& a, const TSeries& b, int k, int from, int to, bool weighted, TSeriesNotes& s) {
    TRange sum{0, 0};
    for (int j = from; j <= to; ++j) {
      if (IsZero(a[j]) || IsZero(b[k - j])) continue;
      const TRange factor = weighted ? Scaled(a[j], j, s) : a[j];
      sum = Add(sum, Mul(factor, b[k - j], s), s);
    }
    return sum;
  }

  // The sum of the products a[j] * b[k - j] for j from `from` to `to`, each a[j] scaled by j
  // when weighted: the convolutions of every recurrence below, half of the cost of a cell.
  // Exact zeros are skipped, so that the series of a polynomial stays short. The bounds of
  // every product are rounded to nearest (the smallest and largest of the four rounded
  // products, RoundedProductExtremes, are the rounded extremes, rounding being monotone, or
  // with the weight within two roundings of them) and added up to nearest; once at the end the sums are widened by four
  // times all these roundings together: each product within 2^-63 of the largest of its bounds
  // in size (two roundings), each addition within 2^-64 of its partial sum. The widening's own
  // rounding then takes at most a quarter of it back (the sizes hold the final sums'), and that
  // of the sizes' sum far less; a few smallest subnormals for each operation cover those below
  // the normal range. Where a bound is not finite, the step-by-step sum decides.
  template <bool ByIndex>
  static TRange WeightedConvolution(const TSeries& a, const TSeries& b, int k, int from, int to, TSeriesNotes& s) {
    long double lo = 0, hi = 0, sizes = 0;
    int terms = 0;
    for (int j = from; j <= to; ++j) {
      const TRange& x = a[j];
      const TRange& y = b[k - j];
      if (IsZero(x) || IsZero(y)) continue;
      long double xl = x.Lo, xh = x.Hi;
      if constexpr (ByIndex) {
        const long double w = j;
        xl *= w;
        xh *= w;
      }
      long double low, high;
      RoundedProductExtremes(xl, xh, y.Lo, y.Hi, low, high);
      lo += low;
      hi += high;
      sizes += std::max(Elementary::Abs(low), Elementary::Abs(high)) * 2 + Elementary::Abs(lo) + Elementary::Abs(hi);
      ++terms;
    }
    if (terms == 0) return {0, 0};
    const long double slack = sizes * 0x1p-62L + 8 * terms * LDBL_TRUE_MIN;
    if (!IsFinite(lo) || !IsFinite(hi) || !IsFinite(slack)) return ConvolutionStepByStep(a, b, k, from, to, ByIndex, s);
    return {lo - slack, hi + slack};
  }

  // One loop for each: the weight 1 is no product at all.
  static TRange Convolution(const TSeries& a, const TSeries& b, int k, int from, int to, bool weighted, TSeriesNotes& s) {
    return weighted ? WeightedConvolution<true>(a, b, k, from, to, s) : WeightedConvolution<false>(a, b, k, from, to, s);
  }

  static TSeries Plus(const TSeries& a, const TSeries& b, TSeriesNotes& s) {
    TSeries v{};
    for (int k = 0; k <= s.Order; ++k) v[k] = Add(a[k], b[k], s);
    return v;
  }

  static TSeries Negation(const TSeries& a) {
    TSeries v;
    for (int k = 0; k <= Size; ++k) v[k] = Negated(a[k]);
    return v;
  }

  static TSeries Minus(const TSeries& a, const TSeries& b, TSeriesNotes& s) { return Plus(a, Negation(b), s); }

  static TSeries Times(const TSeries& a, const TSeries& b, TSeriesNotes& s) {
    TSeries v{};
    for (int k = 0; k <= s.Order; ++k) v[k] = Convolution(a, b, k, 0, k, false, s);
    return v;
  }

  // a / b: v[k] = (a[k] - sum v[j] b[k - j], j < k) / b[0].
  static bool Quotient(const TSeries& a, const TSeries& b, TSeries& v, TSeriesNotes& s) {
    if (Contains(b[0], 0)) return false;
    for (int k = 0; k <= s.Order; ++k)
      v[k] = Div(k == 0 ? a[0] : Sub(a[k], Convolution(v, b, k, 0, k - 1, false, s), s), b[0], s);
    return true;
  }

  // e^u: k v[k] = sum j u[j] v[k - j], j from 1 to k.
  // j u[j], the weights of the recurrences below, computed once for all k.
  static TSeries Weighted(const TSeries& u, TSeriesNotes& s) {
    TSeries w{};
    for (int j = 1; j <= s.Order; ++j) w[j] = IsZero(u[j]) ? u[j] : Scaled(u[j], j, s);
    return w;
  }

  static TSeries ExpSeries(const TSeries& u, TSeriesNotes& s) {
    TSeries v{};
    v[0] = Exp(u[0], s);
    const TSeries w = Weighted(u, s);
    for (int k = 1; k <= s.Order; ++k) v[k] = Divided(Convolution(w, v, k, 1, k, false, s), k, s);
    return v;
  }

  // ln u for u > 0: u[0] v[k] = u[k] - (sum j v[j] u[k - j], j from 1 to k - 1) / k.
  static bool LnSeries(const TSeries& u, TSeries& v, TSeriesNotes& s) {
    if (!(u[0].Lo > 0)) return false;
    v = TSeries{};
    v[0] = Ln(u[0], s);
    for (int k = 1; k <= s.Order; ++k) v[k] = Div(Sub(u[k], Divided(Convolution(v, u, k, 1, k - 1, true, s), k, s), s), u[0], s);
    return true;
  }

  // sqrt u for u > 0: 2 v[0] v[k] = u[k] - sum v[j] v[k - j], j from 1 to k - 1.
  static bool SqrtSeries(const TSeries& u, TSeries& v, TSeriesNotes& s) {
    if (!(u[0].Lo > 0)) return false;
    v = TSeries{};
    v[0] = Sqrt(u[0], s);
    const TRange twice = Scaled(v[0], 2, s);
    for (int k = 1; k <= s.Order; ++k) v[k] = Div(Sub(u[k], Convolution(v, v, k, 1, k - 1, false, s), s), twice, s);
    return true;
  }

  // sin u and cos u together: k sin[k] = sum j u[j] cos[k - j], k cos[k] = -sum j u[j] sin[k - j].
  static void SinCosSeries(const TSeries& u, TSeries& sine, TSeries& cosine, TSeriesNotes& s) {
    sine = TSeries{};
    cosine = TSeries{};
    // From 2^63 on the evaluator's sine and cosine are 0.
    if (u[0].Lo >= Elementary::Two63 || u[0].Hi <= -Elementary::Two63) return;
    sine[0] = SinCos(u[0], false, s);
    cosine[0] = SinCos(u[0], true, s);
    const TSeries w = Weighted(u, s);
    for (int k = 1; k <= s.Order; ++k) {
      sine[k] = Divided(Convolution(w, cosine, k, 1, k, false, s), k, s);
      cosine[k] = Negated(Divided(Convolution(w, sine, k, 1, k, false, s), k, s));
    }
  }

  // The function whose value is value and whose derivative is u' / divisor: arcsin, arccos and
  // the arctangents, from their derivatives 1 / sqrt(1 - u^2) and 1 / (1 + u^2).
  static bool FromDerivative(const TSeries& u, const TSeries& divisor, TRange value, bool negative, TSeries& v, TSeriesNotes& s) {
    TSeries derivative{};
    for (int k = 0; k < s.Order; ++k) derivative[k] = Scaled(u[k + 1], k + 1, s);
    TSeries quotient{};
    if (!Quotient(derivative, divisor, quotient, s)) return false;
    v = TSeries{};
    v[0] = value;
    for (int k = 1; k <= s.Order; ++k) {
      const TRange term = Divided(quotient[k - 1], k, s);
      v[k] = negative ? Negated(term) : term;
    }
    return true;
  }

  // b^n by squares.
  static TSeries Power(TSeries base, std::int64_t n, TSeriesNotes& s) {
    TSeries result = ConstantSeries({1, 1});
    for (;;) {
      if (n & 1) result = Times(result, base, s);
      n >>= 1;
      if (n == 0) return result;
      base = Times(base, base, s);
    }
  }

  static bool Finite(const TSeries& v) {
    for (const TRange& r : v)
      if (!IsFinite(r.Lo) || !IsFinite(r.Hi)) return false;
    return true;
  }

  // The series of each function and binary operation, one per row of FunctionList.h and
  // OperationList.h, named as the row: the interpreter below calls RowTaylor::<Op> for every
  // row, so that a row without its recurrence here does not build. Each works on the stack's
  // top (and the operand above it) and is false where the coefficients cannot be had.
  struct RowTaylor {

  static bool Add(TSeries& a, const TSeries& b, TSeriesNotes& s) { return a = Plus(a, b, s), true; }
  static bool Sub(TSeries& a, const TSeries& b, TSeriesNotes& s) { return a = Minus(a, b, s), true; }
  static bool Mul(TSeries& a, const TSeries& b, TSeriesNotes& s) { return a = Times(a, b, s), true; }
  static bool Div(TSeries& a, const TSeries& b, TSeriesNotes& s) {
    TSeries v{};
    if (!Quotient(a, b, v, s)) return false;
    a = v;
    return true;
  }

  // sin, cos, tan and cot of the top; across 2^63 the evaluator's sine jumps to 0.
  enum class TTrig { Sin, Cos, Tan, Cot };
  static bool Trigonometric(TSeries& top, TTrig which, TSeriesNotes& s) {
    if (top[0].Lo < Elementary::Two63 && top[0].Hi >= Elementary::Two63) return false;
    if (top[0].Lo <= -Elementary::Two63 && top[0].Hi > -Elementary::Two63) return false;
    TSeries sine, cosine;
    SinCosSeries(top, sine, cosine, s);
    if (which == TTrig::Sin) top = sine;
    else if (which == TTrig::Cos) top = cosine;
    else return Div(top = which == TTrig::Tan ? sine : cosine, which == TTrig::Tan ? cosine : sine, s);
    return true;
  }
  static bool Cos(TSeries& top, TSeriesNotes& s) { return Trigonometric(top, TTrig::Cos, s); }
  static bool Sin(TSeries& top, TSeriesNotes& s) { return Trigonometric(top, TTrig::Sin, s); }
  static bool Tg(TSeries& top, TSeriesNotes& s) { return Trigonometric(top, TTrig::Tan, s); }
  static bool Ctg(TSeries& top, TSeriesNotes& s) { return Trigonometric(top, TTrig::Cot, s); }

  // One branch on a smooth range: the argument keeps its sign, 0 at an edge aside.
  static bool Abs(TSeries& top, TSeriesNotes&) {
    if (top[0].Hi <= 0) top = Negation(top);
    else if (top[0].Lo < 0) return false;
    return true;
  }

  // sgn and h are constant on a smooth range, but for the value at a point of its edge, which
  // no integral sees.
  static bool Sign(TSeries& top, TSeriesNotes&) {
    const TRange a = top[0];
    if (a.Lo < 0 && a.Hi > 0) return false;
    const long double value = a.Hi > 0 ? 1 : a.Lo < 0 ? -1 : 0;
    top = ConstantSeries({value, value});
    return true;
  }
  static bool Heaviside(TSeries& top, TSeriesNotes&) {
    const TRange a = top[0];
    if (a.Lo < 0 && a.Hi > 0) return false;
    const long double value = a.Hi > 0 || a.Lo >= 0 ? 1 : 0;
    top = ConstantSeries({value, value});
    return true;
  }

  static bool Sqrt(TSeries& top, TSeriesNotes& s) {
    TSeries v;
    if (!SqrtSeries(top, v, s)) return false;
    top = v;
    return true;
  }
  static bool Ln(TSeries& top, TSeriesNotes& s) {
    TSeries v;
    if (!LnSeries(top, v, s)) return false;
    top = v;
    return true;
  }
  static bool Exp(TSeries& top, TSeriesNotes& s) { return top = ExpSeries(top, s), true; }

  static bool ArcSine(TSeries& top, bool cosine, TSeriesNotes& s) {
    TSeries leg;
    if (!SqrtSeries(Minus(ConstantSeries({1, 1}), Times(top, top, s), s), leg, s)) return false;
    const TRange a = top[0], legRange = Leg(a, s);
    const TRange value = cosine ? ArcTan2(legRange, a) : ArcTan2(a, legRange);
    TSeries v;
    if (!FromDerivative(top, leg, value, cosine, v, s)) return false;
    top = v;
    return true;
  }
  static bool Arcsin(TSeries& top, TSeriesNotes& s) { return ArcSine(top, false, s); }
  static bool Arccos(TSeries& top, TSeriesNotes& s) { return ArcSine(top, true, s); }

  static bool ArcTangent(TSeries& top, bool cotangent, TSeriesNotes& s) {
    const TSeries divisor = Plus(ConstantSeries({1, 1}), Times(top, top, s), s);
    const TRange arctangent = ::ArcTangent(top[0]);
    const TRange value = cotangent ? Interval::Sub({Down(Elementary::HalfPi, 1), Up(Elementary::HalfPi, 1)}, arctangent, s)
                                   : arctangent;
    TSeries v;
    if (!FromDerivative(top, divisor, value, cotangent, v, s)) return false;
    top = v;
    return true;
  }
  static bool Arctg(TSeries& top, TSeriesNotes& s) { return ArcTangent(top, false, s); }
  static bool Arcctg(TSeries& top, TSeriesNotes& s) { return ArcTangent(top, true, s); }

  // The hyperbolic functions from e^a and e^-a, as the evaluator has them.
  enum class THyperbolic { Sh, Ch, Th, Cth };
  static bool Hyperbolic(TSeries& top, THyperbolic which, TSeriesNotes& s) {
    const TSeries ep = ExpSeries(top, s), en = ExpSeries(Negation(top), s);
    const TSeries difference = Minus(ep, en, s), sum = Plus(ep, en, s);
    if (which == THyperbolic::Sh || which == THyperbolic::Ch) {
      const TSeries& half = which == THyperbolic::Sh ? difference : sum;
      for (int k = 0; k <= s.Order; ++k) top[k] = Divided(half[k], 2, s);
      return true;
    }
    top = which == THyperbolic::Th ? difference : sum;
    return Div(top, which == THyperbolic::Th ? sum : difference, s);
  }
  static bool Sh(TSeries& top, TSeriesNotes& s) { return Hyperbolic(top, THyperbolic::Sh, s); }
  static bool Ch(TSeries& top, TSeriesNotes& s) { return Hyperbolic(top, THyperbolic::Ch, s); }
  static bool Th(TSeries& top, TSeriesNotes& s) { return Hyperbolic(top, THyperbolic::Th, s); }
  static bool Cth(TSeries& top, TSeriesNotes& s) { return Hyperbolic(top, THyperbolic::Cth, s); }

  };

  // One operation of the checked list on the stack; false where the coefficients cannot be had.
  static bool Apply(const TCheckedInstr& in, TSeries*& end, TRange x, TSeriesNotes& s) {
    switch (in.Op) {
    case TCheckedOp::Number: *end++ = ConstantSeries(ConstantRange(in.Value)); return true;
    case TCheckedOp::Variable: {
      if (in.Count != 0) return false;
      TSeries v{};
      v[0] = x;
      v[1] = {1, 1};
      *end++ = v;
      return true;
    }
    case TCheckedOp::BadLiteral:
    case TCheckedOp::BadExponent:
    case TCheckedOp::InvalidExponent: return false;
  #define STREIFEN_BINARY_CASE(Op, ...)                                                               \
    case TCheckedOp::Op:                                                                              \
      --end;                                                                                          \
      return RowTaylor::Op(end[-1], end[0], s);
      STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_CASE)
  #undef STREIFEN_BINARY_CASE
    case TCheckedOp::Negate: end[-1] = Negation(end[-1]); return true;
  #define STREIFEN_FUNCTION_CASE(Op, ...)                                                             \
    case TCheckedOp::Op: return RowTaylor::Op(end[-1], s);
      STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_CASE)
  #undef STREIFEN_FUNCTION_CASE
    case TCheckedOp::PowZero: end[-1] = ConstantSeries({1, 1}); return true;
    case TCheckedOp::PowOne: return true;
    case TCheckedOp::PowInt: end[-1] = Power(end[-1], in.Count, s); return true;
    case TCheckedOp::PowReal: {
      TSeries logarithm;
      if (!LnSeries(end[-1], logarithm, s)) return false;
      end[-1] = ExpSeries(Times(ConstantSeries(ConstantRange(in.Value)), logarithm, s), s);
      return true;
    }
    }
    return false;
  }
};

// The series on a stack of series of Size + 1 coefficients, copied into result.
template <int Size>
bool EncloseWith(const TTermEnclosure& term, long double lo, long double hi,
                 std::vector<std::array<TRange, Size + 1>>& stack, TTaylorSeries& result, int order) {
  using TOrder = TRecurrences<Size>;
  stack.resize(term.Program().CheckedDepth());
  typename TOrder::TSeries* end = stack.data();
  TSeriesNotes s;
  s.Order = order;
  for (const TCheckedInstr& in : term.Program().CheckedList()) {
    if (!TOrder::Apply(in, end, {lo, hi}, s) || s.MayFail || s.MustFail || !TOrder::Finite(end[-1])) return false;
    ++s.Index;
  }
  result = TTaylorSeries{};
  std::copy(end[-1].begin(), end[-1].end(), result.begin());
  return true;
}

} // namespace

bool TaylorEnclosure(const TTermEnclosure& term, long double lo, long double hi, TTaylorStacks& stacks,
                     TTaylorSeries& result, int order) {
  if (order <= 1) return EncloseWith<1>(term, lo, hi, stacks.Slope, result, order);
  if (order <= TaylorOrder) return EncloseWith<TaylorOrder>(term, lo, hi, stacks.Seven, result, order);
  if (order <= TenPointOrder) return EncloseWith<TenPointOrder>(term, lo, hi, stacks.Ten, result, order);
  return EncloseWith<MaxTaylorOrder>(term, lo, hi, stacks.Fifteen, result, order);
}
