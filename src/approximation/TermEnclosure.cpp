#include "approximation/TermEnclosure.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "expression/ElementaryFunctions.h"
#include "expression/NumberLiteral.h"

namespace {

using namespace Elementary;
using TOp = TTermEnclosure::TOp;
using TInstr = TTermEnclosure::TInstr;

constexpr long double Infinity = __builtin_infl();
// One unit in the last place of a value v is at most |v| * Unit.
constexpr long double Unit = 0x1p-63L;
constexpr long double Pi = 3.14159265358979323846264338327950288L;
// The smallest magnitude that rounds to an infinite double (DBL_MAX and half its last unit):
// a value at or beyond it is undefined, as EvalAt has it.
constexpr long double DoubleOverflow = static_cast<long double>(DBL_MAX) + 0x1p970L;

bool IsFinite(long double v) { return __builtin_isfinite(v); }
bool IsNan(long double v) { return __builtin_isnan(v); }

// v moved outwards by ulps units in its last place and by the smallest subnormal, so that
// the exact result of an operation whose rounding error is below ulps - 1 units lies inside.
long double Down(long double v, long double ulps) { return IsFinite(v) ? v - (Abs(v) * (ulps * Unit) + LDBL_TRUE_MIN) : v; }
long double Up(long double v, long double ulps) { return IsFinite(v) ? v + (Abs(v) * (ulps * Unit) + LDBL_TRUE_MIN) : v; }

TRange Widened(long double lo, long double hi, long double ulps) { return {Down(lo, ulps), Up(hi, ulps)}; }

// Rounding errors of the operations, in units in the last place, with one unit to spare.
constexpr long double BasicUlps = 2;     // + - * / and the square root: correctly rounded
constexpr long double UnitUlps = 4;      // fpatan, fyl2x: within one unit
constexpr long double LibraryUlps = 6;   // sin, cos, tan of the C library: within two units

bool Contains(TRange r, long double v) { return r.Lo <= v && v <= r.Hi; }

// The state of one evaluation: the flags of the whole term so far.
struct TState {
  bool MayFail = false, MustFail = false, Rough = false;
  std::int32_t Culprit = -1, Index = 0, Watch = -1;
  TRange Critical, Watched;

  // The operation's critical quantity; may and rough say what it means here.
  void Note(TRange critical, bool may, bool rough) {
    if (Index == Watch) Watched = critical;
    MayFail |= may;
    Rough |= rough;
    if ((may || rough) && Culprit < 0) {
      Culprit = Index;
      Critical = critical;
    }
  }
  void Fail() { MustFail = true; }
  void MayFailHere() {
    if (!MayFail && Culprit < 0) Culprit = Index;
    MayFail = true;
  }
};

// An enclosure whose bounds an undefined operation turned into NaN, or that overflowed the
// 80-bit range, has no finite bounds to trust: the values may be anything there.
TRange Checked(TRange r, TState& s) {
  if (IsNan(r.Lo) || IsNan(r.Hi)) {
    s.MayFailHere();
    return {-Infinity, Infinity};
  }
  if (r.Lo == Infinity || r.Hi == -Infinity) s.Fail();
  else if (!IsFinite(r.Lo) || !IsFinite(r.Hi)) s.MayFailHere();
  return r;
}

TRange Add(TRange a, TRange b, TState& s) {
  const long double lo = a.Lo + b.Lo, hi = a.Hi + b.Hi;
  // A sum that rounds to 0 is exact.
  return Checked({lo == 0 ? lo : Down(lo, BasicUlps), hi == 0 ? hi : Up(hi, BasicUlps)}, s);
}

TRange Negated(TRange a) { return {-a.Hi, -a.Lo}; }

TRange Sub(TRange a, TRange b, TState& s) { return Add(a, Negated(b), s); }

// A product that is 0 because a factor is 0 is exact.
long double Product(long double a, long double b) { return a * b; }

TRange Mul(TRange a, TRange b, TState& s) {
  const long double p[4] = {Product(a.Lo, b.Lo), Product(a.Lo, b.Hi), Product(a.Hi, b.Lo), Product(a.Hi, b.Hi)};
  for (long double v : p)
    if (IsNan(v)) return Checked({v, v}, s);
  long double lo = *std::min_element(p, p + 4), hi = *std::max_element(p, p + 4);
  const bool zeroFactor = a.Lo == 0 || a.Hi == 0 || b.Lo == 0 || b.Hi == 0;
  lo = lo == 0 && zeroFactor ? lo : Down(lo, BasicUlps);
  hi = hi == 0 && zeroFactor ? hi : Up(hi, BasicUlps);
  return Checked({lo, hi}, s);
}

TRange Div(TRange a, TRange b, TState& s) {
  // A divisor that may be 0: a division by zero, 0/0, or a pole.
  if (Contains(b, 0)) {
    if (b.Lo == 0 && b.Hi == 0) s.Fail();
    s.Note(b, true, true);
    return {-Infinity, Infinity};
  }
  s.Note(b, false, false);
  const long double q[4] = {a.Lo / b.Lo, a.Lo / b.Hi, a.Hi / b.Lo, a.Hi / b.Hi};
  for (long double v : q)
    if (IsNan(v)) return Checked({v, v}, s);
  const long double lo = *std::min_element(q, q + 4), hi = *std::max_element(q, q + 4);
  const bool zeroDividend = a.Lo == 0 || a.Hi == 0;
  return Checked({lo == 0 && zeroDividend ? lo : Down(lo, BasicUlps), hi == 0 && zeroDividend ? hi : Up(hi, BasicUlps)}, s);
}

// Whether phase + k * period lies in the range for some integer k, or so close to it that
// the rounding of the quotient below cannot tell: a margin of 2^-58 of the arguments' size,
// far more than that error (and up to 2^-18 for the largest ranges taken, 2^40).
bool MeetsPhase(TRange a, long double phase, long double period) {
  const long double margin = (Elementary::Abs(a.Lo) + Elementary::Abs(a.Hi) + 1) * 0x1p-58L;
  const long double k = std::ceil((a.Lo - margin - phase) / period);
  return phase + k * period <= a.Hi + margin;
}

// sin (cosine false) or cos (cosine true) of a range.
TRange SinCos(TRange a, bool cosine, TState& s) {
  // Beyond 2^63 the evaluator gives 0: a jump where the range crosses that border.
  if (a.Lo < -Two63 || a.Hi >= Two63) s.Note(a, false, a.Lo < Two63 && a.Hi > -Two63);
  if (!(a.Lo >= -0x1p40L && a.Hi <= 0x1p40L) || a.Hi - a.Lo >= 2 * Pi) return {-1, 1};
  const long double x = cosine ? Cos(a.Lo) : Sin(a.Lo), y = cosine ? Cos(a.Hi) : Sin(a.Hi);
  TRange r = Widened(std::min(x, y), std::max(x, y), LibraryUlps);
  if (MeetsPhase(a, cosine ? 0 : Pi / 2, 2 * Pi)) r.Hi = 1;
  if (MeetsPhase(a, cosine ? Pi : -Pi / 2, 2 * Pi)) r.Lo = -1;
  return {std::max(r.Lo, -1.0L), std::min(r.Hi, 1.0L)};
}

TRange Tan(TRange a, TState& s) {
  if (a.Lo >= Two63 || a.Hi <= -Two63) s.Fail();
  if (a.Lo <= -Two63 || a.Hi >= Two63) s.MayFailHere();
  // The sign of the cosine changes at a pole.
  const TRange cosine = SinCos(a, true, s);
  if (a.Hi - a.Lo >= Pi || !(a.Lo > -0x1p40L && a.Hi < 0x1p40L) || MeetsPhase(a, Pi / 2, Pi)) {
    s.Note(cosine, true, true);
    return {-Infinity, Infinity};
  }
  s.Note(cosine, false, false);
  return Widened(Elementary::Tan(a.Lo), Elementary::Tan(a.Hi), LibraryUlps);
}

// A kink, jump or border that lies on the edge of a range counts as well: two ranges that
// meet there are smooth each, but their union is not.
TRange Abs(TRange a, TState& s) {
  const bool kink = a.Lo <= 0 && a.Hi >= 0 && !(a.Lo == 0 && a.Hi == 0);
  s.Note(a, false, kink);
  if (a.Lo >= 0) return a;
  if (a.Hi <= 0) return Negated(a);
  return {0, std::max(-a.Lo, a.Hi)};
}

TRange Sign(TRange a, TState& s) {
  const bool jump = a.Lo <= 0 && a.Hi >= 0 && !(a.Lo == 0 && a.Hi == 0);
  s.Note(a, false, jump);
  return {a.Lo > 0 ? 1.0L : a.Hi < 0 ? -1.0L : a.Lo < 0 ? -1.0L : 0.0L,
          a.Hi < 0 ? -1.0L : a.Lo > 0 ? 1.0L : a.Hi > 0 ? 1.0L : 0.0L};
}

TRange Heaviside(TRange a, TState& s) {
  const bool jump = a.Lo < 0 && a.Hi >= 0;
  s.Note(a, false, jump);
  return {a.Lo >= 0 ? 1.0L : 0.0L, a.Hi >= 0 ? 1.0L : 0.0L};
}

// The square root, defined from 0 on and with an infinite slope there.
TRange Sqrt(TRange a, TState& s) {
  if (a.Hi < 0) s.Fail();
  s.Note(a, a.Lo < 0, a.Lo <= 0);
  const long double lo = a.Lo <= 0 ? 0.0L : Down(Elementary::Sqrt(a.Lo), BasicUlps);
  const long double hi = a.Hi <= 0 ? 0.0L : Up(Elementary::Sqrt(a.Hi), BasicUlps);
  return {lo, hi};
}

TRange Ln(TRange a, TState& s) {
  if (a.Hi <= 0) s.Fail();
  s.Note(a, a.Lo <= 0, a.Lo <= 0);
  if (a.Lo <= 0) return {-Infinity, a.Hi <= 0 ? -Infinity : Up(Elementary::Ln(a.Hi), UnitUlps)};
  const long double lo = Elementary::Ln(a.Lo), hi = Elementary::Ln(a.Hi);
  // ln 1 = 0 exactly.
  return {lo == 0 ? lo : Down(lo, UnitUlps), hi == 0 ? hi : Up(hi, UnitUlps)};
}

// e^t = 2^(t * log2 e): the product's rounding error is up to |t * log2 e| units of the
// exponent, which e^t turns into about as many units of the result.
TRange Exp(TRange a, TState& s) {
  if (IsNan(a.Lo) || IsNan(a.Hi)) return Checked({a.Lo, a.Hi}, s);
  const long double largest = std::max(Elementary::Abs(a.Lo), Elementary::Abs(a.Hi));
  const long double ulps = IsFinite(largest) ? 2 * largest * Log2E + 2 * UnitUlps : Infinity;
  // An infinite bound comes from a range that may fail: its finite values lie within.
  const long double lo = a.Lo == -Infinity ? 0.0L : Elementary::Exp(a.Lo);
  const long double hi = a.Hi == Infinity ? Infinity : Elementary::Exp(a.Hi);
  return Checked({std::max(Down(lo, ulps), 0.0L), Up(hi, ulps)}, s);
}

// The angle of (x, y) over a box with x >= 0 (arcsin's case) or y >= 0 (arccos's case): it
// grows with y where x >= 0 and falls with x where y >= 0, so its extremes lie at corners.
TRange ArcTan2(TRange y, TRange x) {
  long double lo, hi;
  if (x.Lo >= 0) {
    lo = Elementary::ArcTan2(y.Lo, y.Lo >= 0 ? x.Hi : x.Lo);
    hi = Elementary::ArcTan2(y.Hi, y.Hi >= 0 ? x.Lo : x.Hi);
  } else {
    lo = Elementary::ArcTan2(x.Hi >= 0 ? y.Lo : y.Hi, x.Hi);
    hi = Elementary::ArcTan2(x.Lo >= 0 ? y.Hi : y.Lo, x.Lo);
  }
  return Widened(lo, hi, UnitUlps);
}

TRange Square(TRange a, TState& s) {
  const long double inner = a.Lo > 0 ? a.Lo : a.Hi < 0 ? -a.Hi : 0.0L;
  const long double outer = std::max(Elementary::Abs(a.Lo), Elementary::Abs(a.Hi));
  return Checked({inner == 0 ? 0.0L : Down(inner * inner, BasicUlps), Up(outer * outer, BasicUlps)}, s);
}

// sqrt(1 - a*a), the leg of arcsin and arccos.
TRange Leg(TRange a, TState& s) { return Sqrt(Sub({1, 1}, Square(a, s), s), s); }

// b^n with n >= 2 by n - 1 rounded multiplications (or by squares above the evaluator's
// bound, whose error stays below 2n units as well).
TRange PowInt(TRange b, std::int64_t n, TState& s) {
  if (n > (std::int64_t{1} << 40)) {
    s.MayFailHere();
    return {-Infinity, Infinity};
  }
  const long double ulps = 2.0L * static_cast<long double>(n) + BasicUlps;
  const bool even = n % 2 == 0;
  if (even && b.Lo < 0 && b.Hi > 0)
    return Checked({0, Up(PowerInt(std::max(-b.Lo, b.Hi), n), ulps)}, s);
  const long double x = PowerInt(b.Lo, n), y = PowerInt(b.Hi, n);
  const long double lo = std::min(x, y), hi = std::max(x, y);
  return Checked({lo == 0 ? lo : Down(lo, ulps), hi == 0 ? hi : Up(hi, ulps)}, s);
}

// What a power node does with its exponent literal: the evaluator's classification.
TInstr PowerOf(const std::string& literal) {
  TInstr in;
  long double p;
  if (!LiteralToValue(literal, p)) {
    in.Op = TOp::Fails;
    return in;
  }
  const long double rounded = RoundToIntegral(p);
  if (Elementary::Abs(rounded) >= Two63) {
    in.Op = TOp::Fails;
    return in;
  }
  in.Count = static_cast<std::int64_t>(rounded);
  in.Value = {Down(p, 1), Up(p, 1)};
  if (rounded != p || p < 0) in.Op = TOp::PowReal;
  else if (in.Count == 0) in.Op = TOp::PowZero;
  else if (in.Count == 1) in.Op = TOp::PowOne;
  else in.Op = TOp::PowInt;
  return in;
}

TOp FunctionOp(std::int32_t kind) {
  switch (kind) {
  case tkCos: return TOp::Cos;
  case tkSin: return TOp::Sin;
  case tkTg: return TOp::Tg;
  case tkCtg: return TOp::Ctg;
  case tkAbs: return TOp::Abs;
  case tkSign: return TOp::Sign;
  case tkSqrt: return TOp::Sqrt;
  case tkLn: return TOp::Ln;
  case tkExp: return TOp::Exp;
  case tkArcsin: return TOp::Arcsin;
  case tkArccos: return TOp::Arccos;
  case tkArctg: return TOp::Arctg;
  case tkArcctg: return TOp::Arcctg;
  case tkSh: return TOp::Sh;
  case tkCh: return TOp::Ch;
  case tkTh: return TOp::Th;
  case tkCth: return TOp::Cth;
  case tkHeaviside: return TOp::Heaviside;
  default: return TOp::Fails;
  }
}

} // namespace

// Post-order without recursion, as the evaluator runs the tree: operands left to right, a
// function after its argument. A power's exponent is a literal and becomes part of its node.
TTermEnclosure::TTermEnclosure(const TExprNode& tree) {
  struct TFrame {
    const TExprNode* Node;
    bool Expanded;
  };
  std::vector<TFrame> pending{{&tree, false}};
  std::size_t depth = 0;
  while (!pending.empty()) {
    const TFrame frame = pending.back();
    pending.pop_back();
    const TExprNode& node = *frame.Node;
    TInstr in;
    if (node.Kind == tkNumber) {
      long double value;
      if (LiteralToValue(node.Text, value)) {
        in.Op = TOp::Number;
        // The literal's exact decimal value lies within half a unit of its 80-bit value.
        in.Value = RoundToIntegral(value) == value ? TRange{value, value} : TRange{Down(value, 1), Up(value, 1)};
      } else {
        in.Op = TOp::Fails;
      }
      FDepth = std::max(FDepth, ++depth);
    } else if (node.Kind == tkVariable) {
      std::int64_t index = -1;
      std::from_chars(node.Text.data(), node.Text.data() + node.Text.size(), index);
      in.Op = index == 0 ? TOp::Variable : TOp::Fails;
      FDepth = std::max(FDepth, ++depth);
    } else if (!frame.Expanded) {
      pending.push_back({&node, true});
      if (node.Kind >= tkPlus && node.Kind <= tkDiv) pending.push_back({node.Right.get(), false});
      pending.push_back({node.Left.get(), false});
      continue;
    } else if (node.Kind >= tkPlus && node.Kind <= tkDiv) {
      in.Op = node.Kind == tkPlus ? TOp::Plus : node.Kind == tkMinus ? TOp::Minus : node.Kind == tkMul ? TOp::Mul : TOp::Div;
      --depth;
    } else if (node.Kind == tkPower) {
      in = PowerOf(node.Right->Text);
    } else if (node.Kind == tkNegate) {
      in.Op = TOp::Negate;
    } else {
      in.Op = FunctionOp(node.Kind);
    }
    FCode.push_back(in);
  }
}

TEnclosure TTermEnclosure::Enclose(long double lo, long double hi, std::vector<TRange>& stack, std::int32_t watch) const {
  stack.resize(FDepth);
  TRange* end = stack.data();  // one past the topmost range; end[-1] is the top
  TState s;
  s.Watch = watch;
  for (const TInstr& in : FCode) {
    switch (in.Op) {
    case TOp::Number: *end++ = in.Value; break;
    case TOp::Variable: *end++ = {lo, hi}; break;
    case TOp::Fails:
      // A literal too large for 80 bits, an exponent that cannot be rounded, an unknown
      // variable: the evaluation fails everywhere.
      s.Fail();
      *end++ = {-Infinity, Infinity};
      break;
    case TOp::Plus: --end; end[-1] = Add(end[-1], end[0], s); break;
    case TOp::Minus: --end; end[-1] = Sub(end[-1], end[0], s); break;
    case TOp::Mul: --end; end[-1] = Mul(end[-1], end[0], s); break;
    case TOp::Div: --end; end[-1] = Div(end[-1], end[0], s); break;
    case TOp::Negate: end[-1] = Negated(end[-1]); break;
    case TOp::Cos: end[-1] = SinCos(end[-1], true, s); break;
    case TOp::Sin: end[-1] = SinCos(end[-1], false, s); break;
    case TOp::Tg: end[-1] = Tan(end[-1], s); break;
    case TOp::Ctg: end[-1] = Div({1, 1}, Tan(end[-1], s), s); break;
    case TOp::Abs: end[-1] = Abs(end[-1], s); break;
    case TOp::Sign: end[-1] = Sign(end[-1], s); break;
    case TOp::Heaviside: end[-1] = Heaviside(end[-1], s); break;
    case TOp::Sqrt: end[-1] = Sqrt(end[-1], s); break;
    case TOp::Ln: end[-1] = Ln(end[-1], s); break;
    case TOp::Exp: end[-1] = Exp(end[-1], s); break;
    case TOp::Arcsin: end[-1] = ArcTan2(end[-1], Leg(end[-1], s)); break;
    case TOp::Arccos: end[-1] = ArcTan2(Leg(end[-1], s), end[-1]); break;
    case TOp::Arctg: end[-1] = Widened(Elementary::ArcTan2(end[-1].Lo, 1), Elementary::ArcTan2(end[-1].Hi, 1), UnitUlps); break;
    case TOp::Arcctg:
      end[-1] = Sub({Down(HalfPi, 1), Up(HalfPi, 1)},
                   Widened(Elementary::ArcTan2(end[-1].Lo, 1), Elementary::ArcTan2(end[-1].Hi, 1), UnitUlps), s);
      break;
    case TOp::Sh:
    case TOp::Ch:
    case TOp::Th:
    case TOp::Cth: {
      const TRange ep = Exp(end[-1], s), en = Exp(Negated(end[-1]), s);
      const TRange difference = Sub(ep, en, s), sum = Add(ep, en, s);
      if (in.Op == TOp::Sh) end[-1] = Div(difference, {2, 2}, s);
      else if (in.Op == TOp::Ch) end[-1] = Div(sum, {2, 2}, s);
      else if (in.Op == TOp::Th) end[-1] = Div(difference, sum, s);
      else end[-1] = Div(sum, difference, s);
      break;
    }
    case TOp::PowZero: end[-1] = {1, 1}; break;
    case TOp::PowOne: break;
    case TOp::PowInt: end[-1] = PowInt(end[-1], in.Count, s); break;
    case TOp::PowReal: end[-1] = Exp(Mul(in.Value, Ln(end[-1], s), s), s); break;
    }
    ++s.Index;
  }
  TEnclosure result;
  result.Values = end[-1];
  // Beyond the double range the term counts as undefined; the critical quantity is the
  // distance below that border.
  const TRange values = result.Values;
  if (values.Lo >= DoubleOverflow || values.Hi <= -DoubleOverflow) s.Fail();
  const TRange margin = values.Hi >= DoubleOverflow ? TRange{DoubleOverflow - values.Hi, DoubleOverflow - values.Lo}
                                                    : TRange{values.Lo + DoubleOverflow, values.Hi + DoubleOverflow};
  s.Note(margin, values.Hi >= DoubleOverflow || values.Lo <= -DoubleOverflow, false);
  result.MayFail = s.MayFail || s.MustFail;
  result.MustFail = s.MustFail;
  result.Rough = s.Rough;
  result.Culprit = s.Culprit;
  result.Critical = watch >= 0 ? s.Watched : s.Critical;
  return result;
}
