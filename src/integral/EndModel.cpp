#include "integral/EndModel.h"

#include <algorithm>
#include <cmath>

#include "expression/ExprProgram.h"
#include "integral/IntegralTerm.h"
#include "integral/TermEnclosure.h"
#include "platform/ExtendedErrorFree.h"

namespace {

using namespace Interval;

// The highest order of the Taylor polynomials of sin, cos and e^u: 1/24! < 2^-79.
constexpr int MaxSeriesOrder = 24;

// The exponent e of ln t = t^-e (t^e ln t) where the logarithmic term is made plain.
constexpr long double LogSmall = 1.0L / 16;

bool IsZero(TRange r) { return r.Lo == 0 && r.Hi == 0; }
bool IsPoint(TRange r) { return r.Lo == r.Hi; }
TRange Point(long double v) { return {v, v}; }
TRange Hull(TRange a, TRange b) { return {std::min(a.Lo, b.Lo), std::max(a.Hi, b.Hi)}; }

// a + b for exponents, exact where the 80-bit sum is (TwoSum), widened otherwise: the power
// of t must hold the one exponent the model stands for.
long double SumDown(long double a, long double b) {
  const long double sum = a + b;
  return SumError(a, b, sum) == 0 ? sum : Down(sum, BasicUlps);
}
long double SumUp(long double a, long double b) {
  const long double sum = a + b;
  return SumError(a, b, sum) == 0 ? sum : Up(sum, BasicUlps);
}
TRange ExponentSum(TRange a, TRange b) { return {SumDown(a.Lo, b.Lo), SumUp(a.Hi, b.Hi)}; }
TRange ExponentDifference(TRange a, TRange b) { return ExponentSum(a, Negated(b)); }

// Sums and products of exact coefficients stay exact where 80 bits hold them (TwoSum, and
// Dekker's product with the split at 32 bits): the leading coefficient of 1 - x^2 at the end
// 1 must come out as 0 itself, not as a range around it.
bool ExactSum(long double a, long double b, long double& sum) {
  sum = a + b;
  return IsFinite(sum) && SumError(a, b, sum) == 0;
}
bool ExactProduct(long double a, long double b, long double& product) {
  product = a * b;
  if (!IsFinite(product) || std::fabs(a) > 0x1p16000L || std::fabs(b) > 0x1p16000L ||
      (product != 0 && std::fabs(product) < 0x1p-16000L))
    return false;
  return ProductError(a, b, product) == 0;
}
TRange CoefficientSum(TRange a, TRange b, TNotes& s) {
  long double sum;
  if (IsPoint(a) && IsPoint(b) && ExactSum(a.Lo, b.Lo, sum)) return Point(sum);
  return Add(a, b, s);
}
TRange CoefficientProduct(TRange a, TRange b, TNotes& s) {
  long double product;
  if (IsPoint(a) && IsPoint(b) && ExactProduct(a.Lo, b.Lo, product)) return Point(product);
  return Mul(a, b, s);
}
TRange CoefficientQuotient(TRange a, TRange b, TNotes& s) {
  long double back;
  if (IsPoint(a) && IsPoint(b) && b.Lo != 0) {
    const long double quotient = a.Lo / b.Lo;
    if (ExactProduct(quotient, b.Lo, back) && back == a.Lo) return Point(quotient);
  }
  return Div(a, b, s);
}

// t^k over the range for k = 0 ... 2D, the powers a product of two models reaches, each
// made when first asked for (most models, at a node of a cell, need few of them).
class TPowers {
public:
  TPowers(long double t1, long double t2) : FT{t1, t2} { FOf[0] = {1, 1}; }
  TRange Of(int k) {
    for (; FKnown < k; ++FKnown) FOf[FKnown + 1] = Mul(FOf[FKnown], FT, FNotes);
    return FOf[k];
  }

private:
  TRange FT;
  std::array<TRange, 2 * EndDegree + 1> FOf;
  int FKnown = 0;
  TNotes FNotes;
};

// The arithmetic of models over one range of t.
class TModelArithmetic {
public:
  TModelArithmetic(long double t1, long double t2) : FT1(t1), FT2(t2), FPowers(t1, t2) {}

  TEndModel Constant(TRange c) const {
    TEndModel m;
    m.Coefficients[0] = c;
    return m;
  }
  TEndModel Invalid() const {
    TEndModel m;
    m.Valid = false;
    return m;
  }

  TRange CoefficientRange(const TEndModel& m) {
    TRange sum = m.Coefficients[0];
    // Terms that are 0 add no rounding (ln of t alone must be p ln t exactly).
    for (int i = 1; i <= EndDegree; ++i)
      if (!IsZero(m.Coefficients[i])) sum = Add(sum, Mul(m.Coefficients[i], FPowers.Of(i), FNotes), FNotes);
    return sum;
  }
  TRange Values(const TEndModel& m) { return Mul(PowerRange(FT1, FT2, m.Power), CoefficientRange(m), FNotes); }

  // A leading coefficient that is exactly 0 moves into the power of t.
  TEndModel Normalized(TEndModel m) {
    for (int shifts = 0; shifts < EndDegree && IsZero(m.Coefficients[0]); ++shifts) {
      bool rest = false;
      for (int i = 1; i <= EndDegree; ++i) rest |= !IsZero(m.Coefficients[i]);
      if (!rest) return Constant({0, 0});
      for (int i = 0; i < EndDegree; ++i) m.Coefficients[i] = m.Coefficients[i + 1];
      m.Coefficients[EndDegree] = {0, 0};
      m.Power = ExponentSum(m.Power, {1, 1});
    }
    return Checked(m);
  }

  // c t^k added to the polynomial part; beyond the degree t^(k - D) joins the coefficient.
  void Fold(TEndModel& m, int k, TRange c) {
    if (k > EndDegree) {
      c = CoefficientProduct(c, k <= 2 * EndDegree ? FPowers.Of(k - EndDegree) : PowerRange(FT1, FT2, Point(k - EndDegree)), FNotes);
      k = EndDegree;
    }
    m.Coefficients[k] = IsZero(m.Coefficients[k]) ? c : CoefficientSum(m.Coefficients[k], c, FNotes);
  }

  // m written with the smaller exponent base: t^(p - base) = t^k t^(p - base - k) goes into
  // the coefficients.
  TEndModel Lowered(const TEndModel& m, long double base) {
    TRange excess = ExponentDifference(m.Power, Point(base));
    excess.Lo = std::max(excess.Lo, 0.0L);
    const long double whole = std::floor(excess.Lo);
    const int k = whole > 2 * EndDegree ? 2 * EndDegree : static_cast<int>(whole);
    const TRange rest = ExponentDifference(excess, Point(k));
    const TRange factor = IsZero(rest) ? TRange{1, 1} : PowerRange(FT1, FT2, {std::max(rest.Lo, 0.0L), rest.Hi});
    TEndModel lowered = Constant({0, 0});
    lowered.Power = Point(base);
    const bool one = IsZero(rest);
    for (int i = 0; i <= EndDegree; ++i)
      if (!IsZero(m.Coefficients[i])) Fold(lowered, i + k, one ? m.Coefficients[i] : CoefficientProduct(m.Coefficients[i], factor, FNotes));
    return lowered;
  }

  TEndModel PlusPlain(TEndModel a, TEndModel b) {
    if (IsZero(a.Coefficients[0]) && IsZero(CoefficientRange(a))) return b;
    if (IsZero(b.Coefficients[0]) && IsZero(CoefficientRange(b))) return a;
    if (!(IsPoint(a.Power) && IsPoint(b.Power) && a.Power.Lo == b.Power.Lo)) {
      const long double base = std::min(a.Power.Lo, b.Power.Lo);
      a = Lowered(a, base);
      b = Lowered(b, base);
    }
    // Adding 0 rounds nothing.
    for (int i = 0; i <= EndDegree; ++i)
      if (!IsZero(b.Coefficients[i]))
        a.Coefficients[i] = IsZero(a.Coefficients[i]) ? b.Coefficients[i] : CoefficientSum(a.Coefficients[i], b.Coefficients[i], FNotes);
    return Normalized(a);
  }
  TEndModel Negate(TEndModel a) {
    for (TRange& c : a.Coefficients) c = Negated(c);
    a.LogCoefficient = Negated(a.LogCoefficient);
    return a;
  }

  // The logarithmic term t^q ln(t) L goes through sums, products and quotients by plain
  // models as a term of its own; every other operation sees the plain model.
  static bool HasLog(const TEndModel& m) { return !IsZero(m.LogCoefficient); }
  static TEndModel WithoutLog(TEndModel m) {
    m.LogPower = m.LogCoefficient = {0, 0};
    return m;
  }
  TEndModel Flattened(const TEndModel& m) {
    if (!HasLog(m)) return m;
    TEndModel log = Constant({0, 0});
    if (FT1 > 0) {
      log.Power = m.LogPower;
      log.Coefficients[0] = Interval::Mul(m.LogCoefficient, Interval::Ln({FT1, FT2}, FNotes), FNotes);
    } else {
      if (FT2 > 1) return Invalid();
      log.Power = ExponentDifference(m.LogPower, Point(LogSmall));
      log.Coefficients[0] = Interval::Mul(m.LogCoefficient, {-6, 0}, FNotes);
    }
    return PlusPlain(WithoutLog(m), Checked(log));
  }
  // L_a t^(q_a) + L_b t^(q_b) as one term of the smaller power.
  void AddLog(TEndModel& m, const TEndModel& a) {
    if (!HasLog(a)) return;
    if (!HasLog(m)) {
      m.LogPower = a.LogPower;
      m.LogCoefficient = a.LogCoefficient;
      return;
    }
    if (IsPoint(m.LogPower) && IsPoint(a.LogPower) && m.LogPower.Lo == a.LogPower.Lo) {
      m.LogCoefficient = Interval::Add(m.LogCoefficient, a.LogCoefficient, FNotes);
      return;
    }
    const long double base = std::min(m.LogPower.Lo, a.LogPower.Lo);
    const auto lowered = [&](TRange q, TRange l) {
      TRange excess = ExponentDifference(q, Point(base));
      excess.Lo = std::max(excess.Lo, 0.0L);
      return Interval::Mul(l, PowerRange(FT1, FT2, excess), FNotes);
    };
    m.LogCoefficient = Interval::Add(lowered(m.LogPower, m.LogCoefficient), lowered(a.LogPower, a.LogCoefficient), FNotes);
    m.LogPower = Point(base);
  }
  TEndModel Plus(const TEndModel& a, const TEndModel& b) {
    if (!HasLog(a) && !HasLog(b)) return PlusPlain(a, b);
    TEndModel m = PlusPlain(WithoutLog(a), WithoutLog(b));
    if (!m.Valid) return m;
    m = WithoutLog(m);
    AddLog(m, a);
    AddLog(m, b);
    return Checked(m);
  }
  // (t^q ln t L) (t^p B) = t^(q + p) ln t (L B); of two logarithmic terms one is made plain.
  TEndModel Times(const TEndModel& a, const TEndModel& b) {
    if (!HasLog(a) && !HasLog(b)) return TimesPlain(a, b);
    if (HasLog(a) && HasLog(b)) return Times(a, Flattened(b));
    if (!HasLog(a)) return Times(b, a);
    TEndModel m = TimesPlain(WithoutLog(a), b);
    if (!m.Valid) return m;
    m = WithoutLog(m);
    const TRange factor = CoefficientRange(b);
    if (!IsZero(factor)) {
      m.LogPower = ExponentSum(a.LogPower, b.Power);
      m.LogCoefficient = Interval::Mul(a.LogCoefficient, factor, FNotes);
    }
    return Checked(m);
  }
  TEndModel Over(const TEndModel& a, const TEndModel& b) {
    if (HasLog(b)) return Over(a, Flattened(b));
    if (!HasLog(a)) return OverPlain(a, b);
    TEndModel m = OverPlain(WithoutLog(a), b);
    if (!m.Valid) return m;
    m = WithoutLog(m);
    m.LogPower = ExponentDifference(a.LogPower, b.Power);
    m.LogCoefficient = Interval::Div(a.LogCoefficient, CoefficientRange(b), FNotes);
    return Checked(m);
  }
  TEndModel TimesPlain(const TEndModel& a, const TEndModel& b) {
    TEndModel m = Constant({0, 0});
    m.Power = ExponentSum(a.Power, b.Power);
    for (int i = 0; i <= EndDegree; ++i)
      for (int j = 0; j <= EndDegree; ++j)
        if (!IsZero(a.Coefficients[i]) && !IsZero(b.Coefficients[j]))
          Fold(m, i + j, CoefficientProduct(a.Coefficients[i], b.Coefficients[j], FNotes));
    return Normalized(m);
  }
  // The quotient of the polynomial parts A / B by long division: q_k = (a_k - sum q_j b_(k-j))
  // / b_0 for k < D, and A - B Q = t^D E exactly, so that the last coefficient is E / B. A
  // leading term that cancels later (cot x - 1/x) stays exact.
  TEndModel OverPlain(const TEndModel& a, const TEndModel& b) {
    const TRange divisor = CoefficientRange(b);
    if (Contains(divisor, 0) || Contains(b.Coefficients[0], 0)) return Invalid();
    TEndModel m = Constant({0, 0});
    m.Power = ExponentDifference(a.Power, b.Power);
    for (int k = 0; k < EndDegree; ++k) {
      TRange rest = a.Coefficients[k];
      for (int j = 0; j < k; ++j)
        rest = CoefficientSum(rest, Negated(CoefficientProduct(m.Coefficients[j], b.Coefficients[k - j], FNotes)), FNotes);
      m.Coefficients[k] = CoefficientQuotient(rest, b.Coefficients[0], FNotes);
    }
    // E = sum over k >= D of t^(k - D) (a_k - sum_(j < D) q_j b_(k - j)).
    TRange excess{0, 0};
    for (int k = EndDegree; k < 2 * EndDegree; ++k) {
      TRange term = k == EndDegree ? a.Coefficients[k] : TRange{0, 0};
      for (int j = std::max(0, k - EndDegree); j < EndDegree; ++j)
        term = Interval::Sub(term, Interval::Mul(m.Coefficients[j], b.Coefficients[k - j], FNotes), FNotes);
      excess = Interval::Add(excess, Interval::Mul(term, FPowers.Of(k - EndDegree), FNotes), FNotes);
    }
    m.Coefficients[EndDegree] = Interval::Div(excess, divisor, FNotes);
    return Normalized(m);
  }
  // Roots and real powers keep the power of t and bound the rest as a whole.
  // (t^p A)^e = t^(p e) a_0^e (1 + B)^e with B = A / a_0 - 1, which vanishes at the end when
  // A's leading coefficient is a point: (1 + B)^e = sum over k < D of binom(e, k) B^k + B^D r
  // with r = binom(e, D) (1 + s)^(e - D) for some s between 0 and B. So the polynomial part
  // goes through roots and powers in the core (sqrt(2 - t) at the end 1 of 1 - x^2), which
  // then needs no narrow cells; away from t = 0 the plain range is tight.
  TEndModel Raised(const TEndModel& a, TRange e, bool root) {
    const TRange c = CoefficientRange(a);
    if (root ? c.Lo < 0 : !(c.Lo > 0)) return Invalid();
    const auto power = [&](TRange base) {
      return root ? Interval::Sqrt(base, FNotes) : Exp(Interval::Mul(e, Ln(base, FNotes), FNotes), FNotes);
    };
    TEndModel m = Constant(power(c));
    const TRange lead = a.Coefficients[0];
    if (FT1 == 0 && IsPoint(lead) && lead.Lo > 0) {
      TEndModel polynomial = a;
      polynomial.Power = {0, 0};
      polynomial.Coefficients[0] = {0, 0};
      const TEndModel b = Times(polynomial, Constant(CoefficientQuotient({1, 1}, lead, FNotes)));
      const TRange range = CoefficientRange(b);
      // binom(e, k) for k <= D; the term of order D takes the remainder's factor.
      const TRange one{1, 1};
      std::array<TRange, EndDegree + 1> binomial;
      binomial[0] = one;
      for (int k = 1; k <= EndDegree; ++k)
        binomial[k] = Interval::Div(Interval::Mul(binomial[k - 1], Interval::Sub(e, {k - 1.0L, k - 1.0L}, FNotes), FNotes),
                                    {static_cast<long double>(k), static_cast<long double>(k)}, FNotes);
      const TRange eD = Interval::Sub(e, {static_cast<long double>(EndDegree), static_cast<long double>(EndDegree)}, FNotes);
      // (1 + s)^(e - D) over the s between 0 and B: its extremes lie at the ends.
      const TRange shifted = Interval::Add(one, {std::min(range.Lo, 0.0L), std::max(range.Hi, 0.0L)}, FNotes);
      if (b.Valid && shifted.Lo > 0) {
        const TRange lower = Exp(Interval::Mul(eD, Ln({shifted.Lo, shifted.Lo}, FNotes), FNotes), FNotes);
        const TRange upper = Exp(Interval::Mul(eD, Ln({shifted.Hi, shifted.Hi}, FNotes), FNotes), FNotes);
        binomial[EndDegree] = Interval::Mul(binomial[EndDegree], Hull(lower, upper), FNotes);
        // Horner's scheme in B: 1 + B (e + B (binom(e, 2) + ...)).
        TEndModel series = Constant(binomial[EndDegree]);
        for (int k = EndDegree - 1; k >= 0; --k) series = Plus(Constant(binomial[k]), Times(series, b));
        m = Times(series, Constant(power(lead)));
      }
    }
    if (!m.Valid) return Invalid();
    // Halving is exact.
    m.Power = root ? TRange{a.Power.Lo / 2, a.Power.Hi / 2}
              : IsZero(a.Power) ? TRange{0, 0}
              : a.Power.Lo == 1 && a.Power.Hi == 1 ? e : Interval::Mul(a.Power, e, FNotes);
    return Checked(m);
  }
  TEndModel Root(const TEndModel& a) { return Raised(a, {0.5L, 0.5L}, true); }
  TEndModel PowReal(const TEndModel& a, TRange e) { return Raised(a, e, false); }
  TEndModel PowInt(TEndModel a, std::int64_t n) {
    TEndModel result = Constant({1, 1});
    for (; n > 0 && result.Valid; n >>= 1) {
      if (n & 1) result = Times(result, a);
      if (n > 1) a = Times(a, a);
    }
    return result;
  }
  // ln(t^p c) = p ln t + ln c. Away from t = 0 ln t is a range; next to it p ln t is the
  // logarithmic term (for t <= 1, where it keeps its sign).
  TEndModel Log(const TEndModel& a) {
    const TRange c = CoefficientRange(a);
    if (!(c.Lo > 0)) return Invalid();
    const TRange logC = Interval::Ln(c, FNotes);
    if (IsZero(a.Power)) return Checked(Constant(logC));
    if (FT1 > 0) return Checked(Constant(Interval::Add(Interval::Mul(a.Power, Interval::Ln({FT1, FT2}, FNotes), FNotes), logC, FNotes)));
    if (FT2 > 1) return Invalid();
    TEndModel m = Constant(logC);
    m.LogCoefficient = a.Power;
    return Checked(m);
  }
  // |t^p c| = t^p |c|; the sign functions see c's sign alone.
  TEndModel Magnitude(const TEndModel& a) {
    const TRange c = CoefficientRange(a);
    if (c.Lo >= 0) return a;
    if (c.Hi <= 0) return Negate(a);
    TEndModel m = Constant(Interval::Abs(c, FNotes));
    m.Power = a.Power;
    return Checked(m);
  }
  TEndModel OfSign(const TEndModel& a, TCheckedOp op) {
    return Checked(Constant(FunctionEnclosure(op, CoefficientRange(a), FNotes)));
  }
  // For an argument that vanishes at the end, sin u, cos u and e^u are their Taylor
  // polynomials with the Lagrange remainder u^n r / n!, r in [-1; 1] (in [-3; 3] for e^u,
  // whose derivatives e^s lie below e for |s| <= 1): the powers of t survive, and with them
  // what cancels (1 - cos x, sin x / x, e^x - 1 - x). Where |u| <= 1, the order n is the
  // smallest for which the remainder stays below 2^-68 of u^4, so that the cells next to the
  // end keep their digits after such a cancellation, away from t = 0 too; in a core where u
  // grows beyond 1, the short series of the fifth (fourth) order bounds it. Elsewhere the
  // plain range is tighter.
  bool Vanishes(const TEndModel& a) const { return a.Power.Lo > 0; }
  // The order of the remainder for |u| <= largest: the smallest from least (of the step's
  // parity) with largest^(n - 4) / n! <= 2^-68; 0 for largest > 1.
  static int SeriesOrder(long double largest, int least, int step) {
    if (!(largest <= 1)) return 0;
    long double term = 1;  // largest^(n - 4) / n!, bounded above
    for (int k = 1; k <= least; ++k) term = term * (k > 4 ? largest : 1) / k;
    int n = least;
    for (; n + step <= MaxSeriesOrder && term * (1 + 0x1p-40L) > 0x1p-68L; n += step)
      for (int k = n + 1; k <= n + step; ++k) term = term * (k > 4 ? largest : 1) / k;
    return n;
  }
  TRange Largest(const TEndModel& a) {
    const TRange u = Values(a);
    return {0, std::max(std::fabs(u.Lo), std::fabs(u.Hi))};
  }
  // 1/k! for k = 0 ... n as ranges, points where exact (1 and 1/2 must stay points, so that
  // 1 - cos u and cot u - 1/u cancel exactly): k! itself is exact in 80 bits up to 25!, its
  // odd part having at most 64 bits.
  std::array<TRange, MaxSeriesOrder + 1> InverseFactorials(int n) {
    std::array<TRange, MaxSeriesOrder + 1> f;
    long double factorial = 1;
    f[0] = {1, 1};
    for (int k = 1; k <= n; ++k) {
      factorial *= k;
      f[k] = CoefficientQuotient({1, 1}, Point(factorial), FNotes);
    }
    return f;
  }
  // sum over k < n of sign^k c_(k step + first) v^k + v^n r c_(n step + first), by Horner's
  // scheme, with c the inverse factorials and r the remainder's range.
  TEndModel Horner(const TEndModel& v, int terms, int first, int step, int sign, TRange r) {
    const auto f = InverseFactorials(terms * step + first);
    const auto signed_ = [&](int k) { return (k % 2 != 0 && sign < 0) ? Negated(f[k * step + first]) : f[k * step + first]; };
    TEndModel series = Constant(Interval::Mul(r, f[terms * step + first], FNotes));
    for (int k = terms - 1; k >= 0 && series.Valid; --k) series = Plus(Constant(signed_(k)), Times(series, v));
    return series;
  }
  TEndModel Sine(const TEndModel& a) {
    if (!Vanishes(a)) return Function(a, TCheckedOp::Sin);
    const int n = SeriesOrder(Largest(a).Hi, 5, 2);
    if (n == 0 && FT1 > 0) return Function(a, TCheckedOp::Sin);
    // sin u = u (1 - v/3! + v^2/5! - ...) with v = u^2, the remainder u^n r / n! for odd n.
    const int order = n == 0 ? 5 : n;
    return Times(a, Horner(Times(a, a), (order - 1) / 2, 1, 2, -1, {-1, 1}));
  }
  TEndModel Cosine(const TEndModel& a) {
    if (!Vanishes(a)) return Function(a, TCheckedOp::Cos);
    const int n = SeriesOrder(Largest(a).Hi, 4, 2);
    if (n == 0 && FT1 > 0) return Function(a, TCheckedOp::Cos);
    const int order = n == 0 ? 4 : n;
    return Horner(Times(a, a), order / 2, 0, 2, -1, {-1, 1});
  }
  // arcsin u and arccos u as angles of (u, sqrt(1 - u u)), the evaluator's formula: the
  // leg from the model keeps its sign next to u = 1, where the range of 1 - u u would not.
  TEndModel Angle(const TEndModel& a, bool cosine) {
    const TEndModel leg = Root(Plus(Constant({1, 1}), Negate(Times(a, a))));
    if (!leg.Valid) return Invalid();
    const TRange u = Values(a), v = Values(leg);
    return Checked(Constant(cosine ? ArcTan2(v, u) : ArcTan2(u, v)));
  }
  // tan u = sin u / cos u and cot u = cos u / sin u: a zero of the numerator is no pole (cot
  // at pi/2, where the range of tan has none).
  TEndModel Tangent(const TEndModel& a, bool cotangent) {
    const TEndModel sine = Sine(a), cosine = Cosine(a);
    return cotangent ? Over(cosine, sine) : Over(sine, cosine);
  }
  // e^u for u falling without bound towards the end (e^(-1/x^2) at 0): u <= c t^p with c < 0
  // the largest coefficient, so e^u lies between 0 and e^(c w^p). For u vanishing at the end
  // with |u| <= 1, the Taylor polynomial (see Sine).
  TEndModel Exponential(const TEndModel& a) {
    if (Vanishes(a)) {
      const int n = SeriesOrder(Largest(a).Hi, 4, 1);
      if (n > 0) return Horner(a, n, 0, 1, 1, {-3, 3});
    }
    const TRange c = CoefficientRange(a);
    if (FT1 > 0 || !(a.Power.Hi < 0) || !(c.Hi < 0)) return Function(a, TCheckedOp::Exp);
    const TRange largest = Interval::Mul({c.Hi, c.Hi}, {PowerRange(FT2, FT2, a.Power).Lo, PowerRange(FT2, FT2, a.Power).Lo}, FNotes);
    return Checked(Constant({0, Exp(largest, FNotes).Hi}));
  }
  // Any other function over the range of its argument's values.
  TEndModel Function(const TEndModel& a, TCheckedOp op) {
    return Checked(Constant(FunctionEnclosure(op, Values(a), FNotes)));
  }

  // No model where an operation may have failed or a bound is not finite.
  TEndModel Checked(TEndModel m) {
    if (FNotes.MayFail || FNotes.MustFail) m.Valid = false;
    for (const TRange& c : m.Coefficients)
      if (!IsFinite(c.Lo) || !IsFinite(c.Hi)) m.Valid = false;
    if (!IsFinite(m.Power.Lo) || !IsFinite(m.Power.Hi)) m.Valid = false;
    for (const TRange& r : {m.LogPower, m.LogCoefficient})
      if (!IsFinite(r.Lo) || !IsFinite(r.Hi)) m.Valid = false;
    return m;
  }

  TNotes FNotes;

private:
  long double FT1, FT2;
  TPowers FPowers;
};

} // namespace

// t^(k/2) over [t1; t2] for a whole k, |k| <= 64, by roots and products, without e^(d ln t).
TRange HalfPowerRange(long double t1, long double t2, int k, TNotes& s) {
  const TRange base = (k % 2 != 0) ? Sqrt({t1, t2}, s) : TRange{t1, t2};
  const int n = (k % 2 != 0) ? std::abs(k) : std::abs(k) / 2;
  TRange power = n == 1 ? base : PowInt(base, n, s);
  return k < 0 ? Div({1, 1}, power, s) : power;
}

TRange PowerRange(long double t1, long double t2, TRange d) {
  if (IsZero(d)) return {1, 1};
  TNotes s;
  const long double twice = 2 * d.Lo;
  if (IsPoint(d) && twice == std::nearbyint(twice) && std::fabs(twice) <= 64 && t1 > 0) {
    const TRange r = HalfPowerRange(t1, t2, static_cast<int>(twice), s);
    if (!s.MayFail && !s.MustFail && IsFinite(r.Lo) && IsFinite(r.Hi)) return r;
  }
  // t^d is monotone in t and in d: its extremes lie at the corners.
  const TRange high = Exp(Mul(d, Ln({t2, t2}, s), s), s);
  // Towards t = 0, t^d tends to 0 for d > 0, to 1 for d = 0 and grows beyond bounds for d < 0.
  if (t1 == 0) {
    const TRange near{d.Hi > 0 ? 0.0L : d.Hi == 0 ? 1.0L : Infinity, d.Lo < 0 ? Infinity : d.Lo == 0 ? 1.0L : 0.0L};
    return Hull(near, high);
  }
  return Hull(Exp(Mul(d, Ln({t1, t1}, s), s), s), high);
}

TEndModel PlainModel(const TEndModel& model, long double t1, long double t2) {
  TModelArithmetic m(t1, t2);
  return m.Checked(m.Flattened(model));
}

TRange CoefficientRange(const TEndModel& model, long double t1, long double t2) {
  TModelArithmetic m(t1, t2);
  const TEndModel plain = m.Flattened(model);
  return plain.Valid ? m.CoefficientRange(plain) : TRange{-Infinity, Infinity};
}

namespace {
// The range of t^q ln t over [t1; t2]: from t = 0 on (t2 <= 1) it lies between 0 and, for
// q > 0, its least value -1/(q e) > -0.3679/q; for q <= 0 it falls without bound.
TRange LogTermValues(long double t1, long double t2, TRange q, TNotes& s) {
  if (t1 > 0) return Mul(PowerRange(t1, t2, q), Ln({t1, t2}, s), s);
  if (t2 > 1) return {-Infinity, Infinity};
  return {q.Lo > 0 ? Down(-0.3679L / q.Lo, BasicUlps) : -Infinity, 0};
}
} // namespace

TRange ModelValues(const TEndModel& model, long double t1, long double t2) {
  TModelArithmetic m(t1, t2);
  const TRange plain = m.Values(TModelArithmetic::WithoutLog(model));
  if (!TModelArithmetic::HasLog(model)) return plain;
  const TRange log = LogTermValues(t1, t2, model.LogPower, m.FNotes), c = model.LogCoefficient;
  if (IsFinite(log.Lo) && IsFinite(log.Hi)) {
    const TRange term = Mul(c, log, m.FNotes);
    return IsZero(plain) ? term : Add(plain, term, m.FNotes);
  }
  // t^q ln t <= 0 without a bound below: L of one sign gives the term one side.
  const TRange term = c.Lo >= 0 ? TRange{-Infinity, 0} : c.Hi <= 0 ? TRange{0, Infinity} : TRange{-Infinity, Infinity};
  return {plain.Lo + term.Lo, plain.Hi + term.Hi};
}

bool ModelIntegral(const TEndModel& model, long double w, TRange& integral, long double& absolute) {
  TNotes s;
  integral = {0, 0};
  absolute = 0;
  for (int i = 0; i <= EndDegree; ++i) {
    const TRange c = model.Coefficients[i];
    if (IsZero(c)) continue;
    const TRange raised = ExponentSum(ExponentSum(model.Power, Point(i)), {1, 1});
    if (!(raised.Lo > 0)) return false;
    const TRange primitive = Div(Exp(Mul(raised, Ln({w, w}, s), s), s), raised, s);
    integral = Add(integral, Mul(c, primitive, s), s);
    absolute += std::max(-c.Lo, c.Hi) * primitive.Hi;
  }
  if (!IsZero(model.LogCoefficient)) {
    // t^q ln t <= 0 on (0; w], so that its integral times a mean of L, which lies in L's range.
    const TRange raised = ExponentSum(model.LogPower, {1, 1});
    if (!(raised.Lo > 0) || !(w <= 1)) return false;
    const TRange logW = Ln({w, w}, s);
    const TRange inner = Sub(Div(logW, raised, s), Div({1, 1}, Mul(raised, raised, s), s), s);
    TRange primitive = Mul(Exp(Mul(raised, logW, s), s), inner, s);
    primitive.Hi = std::min(primitive.Hi, 0.0L);
    const TRange c = model.LogCoefficient;
    integral = Add(integral, Mul(c, primitive, s), s);
    absolute += std::max(-c.Lo, c.Hi) * -primitive.Lo;
  }
  absolute = Up(absolute, 2 * EndDegree + 4);
  return !s.MayFail && !s.MustFail && IsFinite(integral.Lo) && IsFinite(integral.Hi) && IsFinite(absolute);
}

namespace {
// The operations that carry a logarithmic term through (or push a new model).
bool KeepsLogTerm(TCheckedOp op) {
  switch (op) {
  case TCheckedOp::Number:
  case TCheckedOp::Variable:
  case TCheckedOp::Add:
  case TCheckedOp::Sub:
  case TCheckedOp::Mul:
  case TCheckedOp::Div:
  case TCheckedOp::Negate:
  case TCheckedOp::PowZero:
  case TCheckedOp::PowOne:
  case TCheckedOp::PowInt:
  case TCheckedOp::BadLiteral:
  case TCheckedOp::BadExponent:
  case TCheckedOp::InvalidExponent: return true;
  default: return false;
  }
}
} // namespace

TEndModel ModelNearEnd(const TIntegralTerm& term, const TEndRange& range, std::vector<TEndModel>& stack) {
  const TExprProgram& program = term.Program();
  stack.resize(program.CheckedDepth() + 1);
  TEndModel* end = stack.data();
  TModelArithmetic m(range.T1, range.T2);
  for (const TCheckedInstr& in : program.CheckedList()) {
    if (!KeepsLogTerm(in.Op)) end[-1] = m.Flattened(end[-1]);
    switch (in.Op) {
    case TCheckedOp::Number: *end++ = m.Constant(term.LiteralRange(in.Value)); break;
    case TCheckedOp::Variable: {
      if (in.Count != 0) return m.Invalid();
      // x = End + t or End - t, held exactly as a polynomial in t.
      TEndModel x = m.Constant(Point(range.End));
      x.Coefficients[1] = Point(range.Left ? 1 : -1);
      *end++ = m.Normalized(x);
      break;
    }
    case TCheckedOp::Add: --end; end[-1] = m.Plus(end[-1], end[0]); break;
    case TCheckedOp::Sub: --end; end[-1] = m.Plus(end[-1], m.Negate(end[0])); break;
    case TCheckedOp::Mul: --end; end[-1] = m.Times(end[-1], end[0]); break;
    case TCheckedOp::Div: --end; end[-1] = m.Over(end[-1], end[0]); break;
    case TCheckedOp::Negate: end[-1] = m.Negate(end[-1]); break;
    case TCheckedOp::Sqrt: end[-1] = m.Root(end[-1]); break;
    case TCheckedOp::Ln: end[-1] = m.Log(end[-1]); break;
    case TCheckedOp::Abs: end[-1] = m.Magnitude(end[-1]); break;
    case TCheckedOp::Sign:
    case TCheckedOp::Heaviside: end[-1] = m.OfSign(end[-1], in.Op); break;
    case TCheckedOp::Sin: end[-1] = m.Sine(end[-1]); break;
    case TCheckedOp::Cos: end[-1] = m.Cosine(end[-1]); break;
    case TCheckedOp::Exp: end[-1] = m.Exponential(end[-1]); break;
    case TCheckedOp::Tg:
    case TCheckedOp::Ctg: end[-1] = m.Tangent(end[-1], in.Op == TCheckedOp::Ctg); break;
    case TCheckedOp::Arcsin:
    case TCheckedOp::Arccos: end[-1] = m.Angle(end[-1], in.Op == TCheckedOp::Arccos); break;
    case TCheckedOp::PowZero: end[-1] = m.Constant({1, 1}); break;
    case TCheckedOp::PowOne: break;
    case TCheckedOp::PowInt: end[-1] = m.PowInt(end[-1], in.Count); break;
    case TCheckedOp::PowReal: end[-1] = m.PowReal(end[-1], term.LiteralRange(in.Value)); break;
    case TCheckedOp::BadLiteral:
    case TCheckedOp::BadExponent:
    case TCheckedOp::InvalidExponent: return m.Invalid();
    default: end[-1] = m.Function(end[-1], in.Op); break;
    }
    if (!end[-1].Valid) return m.Invalid();
  }
  return m.Checked(end[-1]);
}
