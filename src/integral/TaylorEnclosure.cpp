#include "integral/TaylorEnclosure.h"

#include "expression/ElementaryFunctions.h"

namespace {

using namespace Interval;
using TOp = TTermEnclosure::TOp;
using TSeries = TTaylorSeries;
constexpr int K = TaylorOrder;

bool IsZero(TRange r) { return r.Lo == 0 && r.Hi == 0; }

TSeries ConstantSeries(TRange c) {
  TSeries v{};
  v[0] = c;
  return v;
}

TRange Scaled(TRange x, long double factor, TNotes& s) { return Mul(x, {factor, factor}, s); }
TRange Divided(TRange x, long double divisor, TNotes& s) { return Div(x, {divisor, divisor}, s); }

// The sum of the products a[j] * b[k - j] for j from `from` to `to`, each a[j] scaled by j
// when weighted: the convolutions of every recurrence below. Exact zeros are skipped, so that
// the series of a polynomial stays short.
TRange Convolution(const TSeries& a, const TSeries& b, int k, int from, int to, bool weighted, TNotes& s) {
  TRange sum{0, 0};
  for (int j = from; j <= to; ++j) {
    if (IsZero(a[j]) || IsZero(b[k - j])) continue;
    const TRange factor = weighted ? Scaled(a[j], j, s) : a[j];
    sum = Add(sum, Mul(factor, b[k - j], s), s);
  }
  return sum;
}

TSeries Plus(const TSeries& a, const TSeries& b, TNotes& s) {
  TSeries v;
  for (int k = 0; k <= K; ++k) v[k] = Add(a[k], b[k], s);
  return v;
}

TSeries Negation(const TSeries& a) {
  TSeries v;
  for (int k = 0; k <= K; ++k) v[k] = Negated(a[k]);
  return v;
}

TSeries Minus(const TSeries& a, const TSeries& b, TNotes& s) { return Plus(a, Negation(b), s); }

TSeries Times(const TSeries& a, const TSeries& b, TNotes& s) {
  TSeries v;
  for (int k = 0; k <= K; ++k) v[k] = Convolution(a, b, k, 0, k, false, s);
  return v;
}

// a / b: v[k] = (a[k] - sum v[j] b[k - j], j < k) / b[0].
bool Quotient(const TSeries& a, const TSeries& b, TSeries& v, TNotes& s) {
  if (Contains(b[0], 0)) return false;
  for (int k = 0; k <= K; ++k) {
    TRange sum = a[k];
    for (int j = 0; j < k; ++j)
      if (!IsZero(v[j]) && !IsZero(b[k - j])) sum = Sub(sum, Mul(v[j], b[k - j], s), s);
    v[k] = Div(sum, b[0], s);
  }
  return true;
}

// e^u: k v[k] = sum j u[j] v[k - j], j from 1 to k.
TSeries ExpSeries(const TSeries& u, TNotes& s) {
  TSeries v{};
  v[0] = Exp(u[0], s);
  for (int k = 1; k <= K; ++k) v[k] = Divided(Convolution(u, v, k, 1, k, true, s), k, s);
  return v;
}

// ln u for u > 0: u[0] v[k] = u[k] - (sum j v[j] u[k - j], j from 1 to k - 1) / k.
bool LnSeries(const TSeries& u, TSeries& v, TNotes& s) {
  if (!(u[0].Lo > 0)) return false;
  v = TSeries{};
  v[0] = Ln(u[0], s);
  for (int k = 1; k <= K; ++k) v[k] = Div(Sub(u[k], Divided(Convolution(v, u, k, 1, k - 1, true, s), k, s), s), u[0], s);
  return true;
}

// sqrt u for u > 0: 2 v[0] v[k] = u[k] - sum v[j] v[k - j], j from 1 to k - 1.
bool SqrtSeries(const TSeries& u, TSeries& v, TNotes& s) {
  if (!(u[0].Lo > 0)) return false;
  v = TSeries{};
  v[0] = Sqrt(u[0], s);
  const TRange twice = Scaled(v[0], 2, s);
  for (int k = 1; k <= K; ++k) v[k] = Div(Sub(u[k], Convolution(v, v, k, 1, k - 1, false, s), s), twice, s);
  return true;
}

// sin u and cos u together: k sin[k] = sum j u[j] cos[k - j], k cos[k] = -sum j u[j] sin[k - j].
void SinCosSeries(const TSeries& u, TSeries& sine, TSeries& cosine, TNotes& s) {
  sine = TSeries{};
  cosine = TSeries{};
  // From 2^63 on the evaluator's sine and cosine are 0.
  if (u[0].Lo >= Elementary::Two63 || u[0].Hi <= -Elementary::Two63) return;
  sine[0] = SinCos(u[0], false, s);
  cosine[0] = SinCos(u[0], true, s);
  for (int k = 1; k <= K; ++k) {
    sine[k] = Divided(Convolution(u, cosine, k, 1, k, true, s), k, s);
    cosine[k] = Negated(Divided(Convolution(u, sine, k, 1, k, true, s), k, s));
  }
}

// The function whose value is value and whose derivative is u' / divisor: arcsin, arccos and
// the arctangents, from their derivatives 1 / sqrt(1 - u^2) and 1 / (1 + u^2).
bool FromDerivative(const TSeries& u, const TSeries& divisor, TRange value, bool negative, TSeries& v, TNotes& s) {
  TSeries derivative{};
  for (int k = 0; k < K; ++k) derivative[k] = Scaled(u[k + 1], k + 1, s);
  TSeries quotient{};
  if (!Quotient(derivative, divisor, quotient, s)) return false;
  v = TSeries{};
  v[0] = value;
  for (int k = 1; k <= K; ++k) {
    const TRange term = Divided(quotient[k - 1], k, s);
    v[k] = negative ? Negated(term) : term;
  }
  return true;
}

TRange ArcTangent(TRange a) {
  return Widened(Elementary::ArcTan2(a.Lo, 1), Elementary::ArcTan2(a.Hi, 1), UnitUlps);
}

// b^n by squares.
TSeries Power(TSeries base, std::int64_t n, TNotes& s) {
  TSeries result = ConstantSeries({1, 1});
  for (;;) {
    if (n & 1) result = Times(result, base, s);
    n >>= 1;
    if (n == 0) return result;
    base = Times(base, base, s);
  }
}

bool Finite(const TSeries& v) {
  for (const TRange& r : v)
    if (!IsFinite(r.Lo) || !IsFinite(r.Hi)) return false;
  return true;
}

// One operation of the list on the stack's top; false where the coefficients cannot be had.
bool Apply(const TTermEnclosure::TInstr& in, TSeries*& end, TRange x, TNotes& s) {
  if (in.Op == TOp::Number) {
    *end++ = ConstantSeries(in.Value);
    return true;
  }
  if (in.Op == TOp::Variable) {
    TSeries v{};
    v[0] = x;
    v[1] = {1, 1};
    *end++ = v;
    return true;
  }
  TSeries& top = end[-1];
  switch (in.Op) {
  case TOp::Number:
  case TOp::Variable:
  case TOp::Fails: return false;
  case TOp::Plus: --end; end[-1] = Plus(end[-1], end[0], s); return true;
  case TOp::Minus: --end; end[-1] = Minus(end[-1], end[0], s); return true;
  case TOp::Mul: --end; end[-1] = Times(end[-1], end[0], s); return true;
  case TOp::Div: {
    --end;
    TSeries v{};
    if (!Quotient(end[-1], end[0], v, s)) return false;
    end[-1] = v;
    return true;
  }
  case TOp::Negate: top = Negation(top); return true;
  case TOp::Sin:
  case TOp::Cos:
  case TOp::Tg:
  case TOp::Ctg: {
    // Across 2^63 the evaluator's sine jumps to 0.
    if (top[0].Lo < Elementary::Two63 && top[0].Hi >= Elementary::Two63) return false;
    if (top[0].Lo <= -Elementary::Two63 && top[0].Hi > -Elementary::Two63) return false;
    TSeries sine, cosine;
    SinCosSeries(top, sine, cosine, s);
    if (in.Op == TOp::Sin) top = sine;
    else if (in.Op == TOp::Cos) top = cosine;
    else {
      TSeries v{};
      if (!(in.Op == TOp::Tg ? Quotient(sine, cosine, v, s) : Quotient(cosine, sine, v, s))) return false;
      top = v;
    }
    return true;
  }
  case TOp::Abs:
    // One branch on a smooth range: the argument keeps its sign, 0 at an edge aside.
    if (top[0].Hi <= 0) top = Negation(top);
    else if (top[0].Lo < 0) return false;
    return true;
  case TOp::Sign:
  case TOp::Heaviside: {
    // Constant on a smooth range, but for the value at a point of its edge, which no
    // integral sees.
    const TRange a = top[0];
    if (a.Lo < 0 && a.Hi > 0) return false;
    const long double value = in.Op == TOp::Heaviside ? (a.Hi > 0 || a.Lo >= 0 ? 1 : 0)
                                                       : (a.Hi > 0 ? 1 : a.Lo < 0 ? -1 : 0);
    top = ConstantSeries({value, value});
    return true;
  }
  case TOp::Sqrt: {
    TSeries v;
    if (!SqrtSeries(top, v, s)) return false;
    top = v;
    return true;
  }
  case TOp::Ln: {
    TSeries v;
    if (!LnSeries(top, v, s)) return false;
    top = v;
    return true;
  }
  case TOp::Exp: top = ExpSeries(top, s); return true;
  case TOp::Arcsin:
  case TOp::Arccos: {
    TSeries leg;
    if (!SqrtSeries(Minus(ConstantSeries({1, 1}), Times(top, top, s), s), leg, s)) return false;
    const TRange a = top[0], legRange = Leg(a, s);
    const TRange value = in.Op == TOp::Arcsin ? ArcTan2(a, legRange) : ArcTan2(legRange, a);
    TSeries v;
    if (!FromDerivative(top, leg, value, in.Op == TOp::Arccos, v, s)) return false;
    top = v;
    return true;
  }
  case TOp::Arctg:
  case TOp::Arcctg: {
    const TSeries divisor = Plus(ConstantSeries({1, 1}), Times(top, top, s), s);
    const TRange arctangent = ArcTangent(top[0]);
    const TRange value = in.Op == TOp::Arctg ? arctangent
                                             : Sub({Down(Elementary::HalfPi, 1), Up(Elementary::HalfPi, 1)}, arctangent, s);
    TSeries v;
    if (!FromDerivative(top, divisor, value, in.Op == TOp::Arcctg, v, s)) return false;
    top = v;
    return true;
  }
  case TOp::Sh:
  case TOp::Ch:
  case TOp::Th:
  case TOp::Cth: {
    const TSeries ep = ExpSeries(top, s), en = ExpSeries(Negation(top), s);
    const TSeries difference = Minus(ep, en, s), sum = Plus(ep, en, s);
    TSeries v{};
    if (in.Op == TOp::Sh || in.Op == TOp::Ch) {
      const TSeries& half = in.Op == TOp::Sh ? difference : sum;
      for (int k = 0; k <= K; ++k) v[k] = Divided(half[k], 2, s);
    } else if (!(in.Op == TOp::Th ? Quotient(difference, sum, v, s) : Quotient(sum, difference, v, s))) {
      return false;
    }
    top = v;
    return true;
  }
  case TOp::PowZero: top = ConstantSeries({1, 1}); return true;
  case TOp::PowOne: return true;
  case TOp::PowInt: top = Power(top, in.Count, s); return true;
  case TOp::PowReal: {
    TSeries logarithm;
    if (!LnSeries(top, logarithm, s)) return false;
    top = ExpSeries(Times(ConstantSeries(in.Value), logarithm, s), s);
    return true;
  }
  }
  return false;
}

} // namespace

bool TaylorEnclosure(const TTermEnclosure& term, long double lo, long double hi, std::vector<TTaylorSeries>& stack,
                     TTaylorSeries& result) {
  stack.resize(term.Depth());
  TSeries* end = stack.data();
  TNotes s;
  for (const TTermEnclosure::TInstr& in : term.Code()) {
    if (!Apply(in, end, {lo, hi}, s) || s.MayFail || s.MustFail || !Finite(end[-1])) return false;
    ++s.Index;
  }
  result = end[-1];
  return true;
}
