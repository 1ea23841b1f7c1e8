#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "RoundedValue.h"
#include "support/FakeDialogs.h"

namespace {

constexpr long double HalfPi = 1.57079632679489661923132169163975144L;
constexpr long double Pi = 3.14159265358979323846264338327950288L;
constexpr const char* InvalidOp = "Ungültige Gleitkommaoperation";
constexpr const char* ZeroDivide = "Gleitkommadivision durch Null";
constexpr const char* Overflow = "Gleitkommaüberlauf";

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

struct TOutcome {
  bool Ok = false;
  long double Value = 0;
  TFaultKind Kind = TFaultKind::NoTerm;
  std::string Message;
};

// Evaluates through Evaluate and checks that TryEvaluate tells the same.
TOutcome Outcome(const TExprEngine& engine, std::span<const long double> values) {
  TOutcome outcome;
  try {
    outcome.Value = engine.Evaluate(values);
    outcome.Ok = true;
  } catch (const EEvalError& error) {
    outcome.Kind = error.Kind;
    outcome.Message = error.what();
  }
  long double tried = -12345;
  TFaultKind kind = TFaultKind::NoTerm;
  const bool ok = engine.TryEvaluate(values, tried, kind);
  EXPECT_EQ(ok, outcome.Ok);
  if (ok) EXPECT_TRUE(SameBits(tried, outcome.Value));
  else {
    EXPECT_EQ(kind, outcome.Kind);
    EXPECT_EQ(tried, -12345.0L); // the result is left alone
  }
  return outcome;
}

struct EvaluatorTest : ::testing::Test {
  EvaluatorTest() { Engine.Variables() = {"x"}; }
  TOutcome At(const std::string& term, long double x) {
    Engine.SetFormula(term);
    EXPECT_NE(Engine.Tree(), nullptr) << term;
    return Outcome(Engine, {&x, 1});
  }
  TFakeDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

TEST_F(EvaluatorTest, ExactValues) {
  const struct {
    const char* Term;
    long double X;
    long double Expected;
  } Cases[] = {
      {"4-x^2", 1.5L, 1.75L},          // the start-up term
      {"x^0", 0, 1},                   // also for x = 0
      {"x^0", -7, 1},
      {"x^(-0)", 3, 1},
      {"x^1", -2.5L, -2.5L},
      {"(-2)^3", 0, -8},               // a negative base with an integral exponent
      {"x^3", -2, -8},
      {"0^2", 0, 0},
      {"2^10", 0, 1024},
      {"2^3^2", 0, 64},                // (2^3)^2
      {"-2^2", 0, 4},                  // (-2)^2
      {"-x^2", 2, -4},
      {"x^4.0", 3, 81},                // integral although written with a point
      {"x-1-2", 10, 7},
      {"x/2*3", 5, 7.5L},
      {"-x/2*3", 5, -7.5L},
      {"1/(1+x^2)", 1, 0.5L},
      {"sgn(x)", -3, -1},
      {"sign(x)", 0.25L, 1},
      {"sgn(x)", 0, 0},
      {"sgn(x)", -0.0L, 0},
      {"h(x)", 0, 1},
      {"heaviside(x)", -0.0L, 1},
      {"h(x)", -1e-30L, 0},
      {"abs(x)", -2.5L, 2.5L},
      {"sqrt(x)", 16, 4},
      {"arcsin(x)", 1, HalfPi},
      {"arcsin(x)", -1, -HalfPi},
      {"arccos(x)", 1, 0},
      {"arccos(x)", -1, Pi},
      {"arcctg(x)", 0, HalfPi},
      {"arctg(x)", 0, 0},
      {"ln(x)", 1, 0},
      {"exp(x)", 0, 1},
      {"exp(x)", -20000, 0},           // underflow is silent
      {"exp(x)", -1e4000L, 0},
      {"exp(-x)", 1e4000L, 0},
      {"cos(x)", 0, 1},
      {"sin(x)", 1e19L, 0},            // 2^63 and more give 0
      {"cos(x)", -1e19L, 0},
      {"sin(x)", 9223372036854775808.0L, 0},
      {"sh(x)", 0, 0},
      {"ch(x)", 0, 1},
      {"th(x)", 0, 0},
      {"x*1e-4940", 1, 1e-4940L},      // a subnormal literal
      {"x+1e-5000", 1, 1},             // a literal below every subnormal is 0
      {"(-2.5e-3)*x", 1, -2.5e-3L},    // a folded minus
      {"(x+1)*((x+2)*((x+3)*(x+4)))", 1, 120},          // values waiting on a stack
      {"((x+1)*(x+2))-((x+3)*((x+4)/(x-(x-2))))", 2, -3},
      {"x/(1+x)-(x*x)/((x+x)*(1-x))", 3, 1.5L},
      {"(2-x)-(3/x)-(1+x)*(0.5-x)", 0.5L, -4.5L},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_TRUE(outcome.Ok) << c.Term << " at " << static_cast<double>(c.X) << ": " << outcome.Message;
    EXPECT_EQ(outcome.Value, c.Expected) << c.Term << " at " << static_cast<double>(c.X);
  }
}

TEST_F(EvaluatorTest, ValuesOfTheFunctionsAgreeWithTheMathLibrary) {
  const struct {
    const char* Term;
    long double X;
    long double Expected;
    double Tolerance; // relative
  } Cases[] = {
      {"sin(x)", 0.5L, sinl(0.5L), 1e-18},        {"cos(x)", 2, cosl(2), 1e-18},
      {"tg(x)", 1, tanl(1), 1e-18},               {"ctg(x)", 1, 1 / tanl(1), 1e-18},
      {"exp(x)", 1, expl(1), 1e-18},              {"exp(-x/3)", -2, expl(2.0L / 3), 1e-18},
      {"ln(x)", 10, logl(10), 1e-18},             {"sqrt(x)", 2, sqrtl(2), 1e-18},
      {"arcsin(x)", 0.5L, Pi / 6, 1e-18},         {"arccos(x)", 0.5L, Pi / 3, 1e-18},
      {"arctg(x)", 1, Pi / 4, 1e-18},             {"arcctg(x)", 1, Pi / 4, 1e-18},
      {"arcctg(x)", -1e30L, Pi, 1e-18},           {"arctg(x)", 1e30L, HalfPi, 1e-18},
      {"sh(x)", 1, sinhl(1), 1e-18},              {"ch(x)", 1, coshl(1), 1e-18},
      {"th(x)", 0.5L, tanhl(0.5L), 1e-18},        {"cth(x)", 0.5L, 1 / tanhl(0.5L), 1e-18},
      {"x^2.5", 4, 32, 1e-18},                    {"4^0.5", 0, 2, 1e-18},
      {"x^(-1)", 4, 0.25L, 1e-18},
      // square-and-multiply above 1024: about one rounding per factor, as the product
      {"x^1025", 1.0001L, powl(1.0001L, 1025), 1e-16},
      {"x^100000", 1.000001L, powl(1.000001L, 100000), 1e-14},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    ASSERT_TRUE(outcome.Ok) << c.Term;
    EXPECT_NEAR(static_cast<double>(outcome.Value / c.Expected - 1), 0.0, c.Tolerance) << c.Term;
  }
}

// Units in the last place of the 80-bit format at v.
long double Ulp(long double v) { return std::ldexp(1.0L, std::ilogb(v) - 63); }

// The angle functions reduce their argument exactly: within 2 ulp of the true value for every
// argument below 2^63. True values from a 500-bit computation, written to 21 digits. The rows
// from tg(710) to tg(1.5707963267948966) pinned the unit's fsin/fptan, which were off by up to
// 276,259 ulp there.
TEST_F(EvaluatorTest, AngleFunctionsWithinTwoUlpOfTheTrueValue) {
  constexpr long double PiAsDouble = 3.141592653589793; // the double nearest to pi, as a sample point
  const struct {
    const char* Term;
    long double X;
    long double True;
  } Cases[] = {
      {"tg(x)", 710, 6.02887068011517960386e-5L},
      {"sin(x)", 1e6L, -0.349993502171292952118L},
      {"sin(x)", 1e18L, -0.99296932074040507621L},
      {"sin(x)", PiAsDouble, 1.22464679914735317723e-16L},
      {"tg(1.5707963267948966)", 0, 51884131016201495.3753L},
      {"tg(x)", 1.5707963267948966L, 51884131016201495.3753L},
      {"ctg(x)", 1.5707963267948966L, 1.92737158821786372652e-17L},
      {"cos(x)", 1.5707963267948966L, 1.92737158821786372652e-17L},
      {"cos(x)", 1e18L, 0.118371990218710732612L},
      {"cos(x)", 1e6L, 0.936752127533144786939L},
      {"ctg(x)", 710, 16586.8543722171086085L},
      {"ctg(x)", 1e6L, -2.67648433962834510884L},
      {"sin(x)", 9223372036854775807.0L, 0.530335266220223799222L}, // the largest argument below 2^63
      {"cos(x)", 9223372036854775807.0L, 0.847788007348018782808L},
      {"tg(x)", 9223372036854775807.0L, 0.625551743624181797162L},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    ASSERT_TRUE(outcome.Ok) << c.Term;
    const long double error = std::fabs(outcome.Value - c.True) / Ulp(c.True);
    EXPECT_LE(static_cast<double>(error), 2.0) << c.Term << " at " << static_cast<double>(c.X);
  }
}

TEST_F(EvaluatorTest, IntegralPowersMultiplyFromTheLeft) {
  for (long long r : {2LL, 3LL, 7LL, 100LL, 1024LL}) {
    const long double base = 1.0000001234567L;
    long double expected = base;
    for (long long i = 1; i < r; ++i) expected = expected * base; // r - 1 roundings
    const TOutcome outcome = At("x^" + std::to_string(r), base);
    EXPECT_TRUE(SameBits(outcome.Value, expected)) << r;
  }
}

TEST_F(EvaluatorTest, HugeIntegralExponentsTakeBoundedTime) {
  const struct {
    const char* Term;
    long double X;
    long double Expected;
  } Cases[] = {
      {"x^9223372036854775807", -1, -1}, // 2^63 - 1: odd
      {"x^9223372036854775806", -1, 1},
      {"x^4611686018427387904", 1, 1},
      {"x^9223372036854775807", 0.5L, 0},
      {"x^2147483648", -1, 1},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_TRUE(outcome.Ok) << c.Term;
    EXPECT_EQ(outcome.Value, c.Expected) << c.Term;
  }
}

TEST_F(EvaluatorTest, FaultsAndTheirMessages) {
  const struct {
    const char* Term;
    long double X;
    TFaultKind Kind;
    const char* Message;
  } Cases[] = {
      {"1/x", 0, TFaultKind::ZeroDivide, ZeroDivide},
      {"x/x", 0, TFaultKind::InvalidOp, InvalidOp},            // 0/0
      {"0/0", 0, TFaultKind::InvalidOp, InvalidOp},
      {"ctg(x)", 0, TFaultKind::ZeroDivide, ZeroDivide},
      {"cth(x)", 0, TFaultKind::ZeroDivide, ZeroDivide},
      {"cth(x)", 1e-30L, TFaultKind::ZeroDivide, ZeroDivide},  // e^a and e^-a both round to 1
      {"ln(x)", 0, TFaultKind::ZeroDivide, ZeroDivide},
      {"ln(x)", -0.0L, TFaultKind::ZeroDivide, ZeroDivide},
      {"ln(x)", -1, TFaultKind::InvalidOp, InvalidOp},
      {"sqrt(x)", -1e-30L, TFaultKind::InvalidOp, InvalidOp},
      {"arcsin(x)", 1.0000001L, TFaultKind::InvalidOp, InvalidOp},
      {"arccos(x)", -1.5L, TFaultKind::InvalidOp, InvalidOp},
      {"arcsin(x)", 1e3000L, TFaultKind::Overflow, Overflow},  // x*x overflows before the root
      {"x^(-1)", -2, TFaultKind::InvalidOp, InvalidOp},        // e^(p ln b) with b < 0
      {"(-2)^(-1)", 0, TFaultKind::InvalidOp, InvalidOp},
      {"x^0.5", 0, TFaultKind::ZeroDivide, ZeroDivide},        // ln 0
      {"x^(-1)", 0, TFaultKind::ZeroDivide, ZeroDivide},
      {"exp(x)", 20000, TFaultKind::Overflow, Overflow},
      {"exp(x)", -1e4932L, TFaultKind::Overflow, Overflow},    // x * log2 e overflows
      {"th(x)", 20000, TFaultKind::Overflow, Overflow},        // although th itself is small
      {"ch(x)", -20000, TFaultKind::Overflow, Overflow},
      {"sh(x)", 12000, TFaultKind::Overflow, Overflow},
      {"tg(x)", 1e19L, TFaultKind::InvalidOp, InvalidOp},
      {"ctg(x)", -1e19L, TFaultKind::InvalidOp, InvalidOp},
      {"x^1e19", 1, TFaultKind::InvalidOp, InvalidOp},         // the exponent cannot be rounded
      {"x^9223372036854775808", 1, TFaultKind::InvalidOp, InvalidOp},
      {"x^(-9223372036854775808)", 1, TFaultKind::InvalidOp, InvalidOp},
      {"x^9223372036854775807", 1.0000001L, TFaultKind::Overflow, Overflow},
      {"x^2", 1e3000L, TFaultKind::Overflow, Overflow},
      {"x+x", 1e4932L, TFaultKind::Overflow, Overflow},
      {"x^20000", 2, TFaultKind::Overflow, Overflow},
      {"1e5000", 0, TFaultKind::BadLiteral, "'1e5000' ist kein gültiger Gleitkommawert"},
      {"x+(-1.2E4932)", 0, TFaultKind::BadLiteral, "'-1.2e4932' ist kein gültiger Gleitkommawert"},
      {"x^1e5000", 0, TFaultKind::BadLiteral, "'1e5000' ist kein gültiger Gleitkommawert"},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_FALSE(outcome.Ok) << c.Term << " gave " << static_cast<double>(outcome.Value);
    EXPECT_EQ(outcome.Kind, c.Kind) << c.Term;
    EXPECT_EQ(outcome.Message, c.Message) << c.Term;
  }
}

// Operations that could turn an infinity or a NaN back into a finite value must not hide
// the fault that made it.
TEST_F(EvaluatorTest, FaultsAreNotHiddenByLaterOperations) {
  const struct {
    const char* Term;
    long double X;
    TFaultKind Kind;
  } Cases[] = {
      {"(1/x)^0", 0, TFaultKind::ZeroDivide},   // the base of x^0 is still evaluated
      {"sgn(1/x)", 0, TFaultKind::ZeroDivide},
      {"h(ln(x))", 0, TFaultKind::ZeroDivide},
      {"h(ln(x))", -1, TFaultKind::InvalidOp},
      {"arctg(1/x)", 0, TFaultKind::ZeroDivide},
      {"arcctg(ln(x))", -1, TFaultKind::InvalidOp},
      {"sin(1/x)", 0, TFaultKind::ZeroDivide},
      {"cos(exp(x))", 20000, TFaultKind::Overflow},
      {"exp(ln(x))", 0, TFaultKind::ZeroDivide},
      {"exp(-exp(x))", 20000, TFaultKind::Overflow},
      {"1/(1/x)", 0, TFaultKind::ZeroDivide},
      {"2/exp(x)", 20000, TFaultKind::Overflow},
      {"x/exp(x)", 20000, TFaultKind::Overflow},
      {"(1/x)/exp(x)", 0, TFaultKind::ZeroDivide},
      {"exp(x)/exp(x)", 20000, TFaultKind::Overflow},
      {"0*(1/x)", 0, TFaultKind::ZeroDivide},
      {"ln(x)^0.5", 0, TFaultKind::ZeroDivide},
      {"th(exp(x))", 20000, TFaultKind::Overflow},
      {"sqrt(x)/x", 0, TFaultKind::InvalidOp},   // 0/0
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_FALSE(outcome.Ok) << c.Term << " gave " << static_cast<double>(outcome.Value);
    EXPECT_EQ(outcome.Kind, c.Kind) << c.Term;
  }
}

TEST_F(EvaluatorTest, TheFirstFaultInEvaluationOrderDecides) {
  const struct {
    const char* Term;
    long double X;
    TFaultKind Kind;
  } Cases[] = {
      {"(1/0)+ln(-1)", 0, TFaultKind::ZeroDivide},   // left operand before right
      {"ln(-1)+(1/0)", 0, TFaultKind::InvalidOp},
      {"ln(x)*(1/x)", 0, TFaultKind::ZeroDivide},
      {"(0/0)-exp(20000)", 0, TFaultKind::InvalidOp},
      {"exp(20000)/(0/0)", 0, TFaultKind::Overflow},
      {"(1/x)^1e19", 0, TFaultKind::InvalidOp},      // the exponent before the base
      {"(1/x)^1e5000", 0, TFaultKind::BadLiteral},
      {"1/x+1e5000", 0, TFaultKind::ZeroDivide},
      {"1/x+1e5000", 1, TFaultKind::BadLiteral},     // 1/x is fine at x = 1
      {"ln(x)+1e5000", 0, TFaultKind::ZeroDivide},
      {"1e5000+ln(x)", 0, TFaultKind::BadLiteral},
      {"sin(sqrt(x))*1e5000", -1, TFaultKind::InvalidOp},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_FALSE(outcome.Ok) << c.Term;
    EXPECT_EQ(outcome.Kind, c.Kind) << c.Term;
  }
}

TEST(Evaluator, VariablesWithoutAValue) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x", "y"};
  const char* BadVariable = "Für eine Variable des Funktionsterms fehlt der Wert";
  const struct {
    const char* Term;
    std::vector<long double> Values;
    TFaultKind Kind;
    const char* Message;
  } Cases[] = {
      {"x+y", {1}, TFaultKind::BadVariable, BadVariable},
      {"x", {}, TFaultKind::BadVariable, BadVariable},
      {"y+1e5000", {1}, TFaultKind::BadVariable, BadVariable},
      {"1e5000+y", {1}, TFaultKind::BadLiteral, "'1e5000' ist kein gültiger Gleitkommawert"},
      {"ln(x-2)+y", {1}, TFaultKind::InvalidOp, InvalidOp},
  };
  for (const auto& c : Cases) {
    engine.SetFormula(c.Term);
    const TOutcome outcome = Outcome(engine, c.Values);
    EXPECT_FALSE(outcome.Ok) << c.Term;
    EXPECT_EQ(outcome.Kind, c.Kind) << c.Term;
    EXPECT_EQ(outcome.Message, c.Message) << c.Term;
  }
  engine.SetFormula("y-x");
  const long double values[] = {1, 10, 100};
  EXPECT_EQ(engine.Evaluate(values), 9.0L); // extra values are ignored
}

// Values outside the finite range can only come in through the value list; they follow
// the unit's rules and fault only where it would.
TEST(Evaluator, NonFiniteValuesInTheList) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* Term;
    long double X;
    bool Ok;
    long double Expected; // when Ok
    TFaultKind Kind;      // otherwise
  } Cases[] = {
      {"x+1", inf, true, inf, {}},
      {"1/x", inf, true, 0, {}},
      {"exp(-x)", inf, false, 0, TFaultKind::InvalidOp}, // f = u - k is inf - inf
      {"arctg(x)", inf, true, HalfPi, {}},
      {"x^0", inf, true, 1, {}},
      {"x-x", inf, false, 0, TFaultKind::InvalidOp},
      {"sgn(x)", nan, false, 0, TFaultKind::InvalidOp},
      {"tg(x)", inf, false, 0, TFaultKind::InvalidOp},
  };
  for (const auto& c : Cases) {
    engine.SetFormula(c.Term);
    const TOutcome outcome = Outcome(engine, {&c.X, 1});
    EXPECT_EQ(outcome.Ok, c.Ok) << c.Term;
    if (c.Ok) EXPECT_EQ(outcome.Value, c.Expected) << c.Term;
    else EXPECT_EQ(outcome.Kind, c.Kind) << c.Term;
  }
  engine.SetFormula("x*2");
  const long double x = nan;
  EXPECT_TRUE(std::isnan(engine.Evaluate({&x, 1})));
}

TEST_F(EvaluatorTest, MegabyteLiterals) {
  const std::string large = "1" + std::string(1 << 20, '0');
  Engine.SetFormula(large);
  ASSERT_NE(Engine.Tree(), nullptr); // too large to convert, but it parses
  const TOutcome outcome = Outcome(Engine, {});
  EXPECT_EQ(outcome.Kind, TFaultKind::BadLiteral);
  EXPECT_EQ(outcome.Message, "'" + large + "' ist kein gültiger Gleitkommawert");

  EXPECT_EQ(At("x+0." + std::string(1 << 20, '0') + "1", 2).Value, 2.0L);
  EXPECT_EQ(At("x*1." + std::string(1 << 20, '0') + "1", 2).Value, 2.0L);
  EXPECT_EQ(At("x*0." + std::string(1 << 20, '3'), 3).Value, 3 * (1.0L / 3));
}

// The fast path must give the checked path's value bit for bit, and must never vouch for
// a result where the checked path finds a fault. Random terms over the whole language.
class TTermGenerator {
public:
  explicit TTermGenerator(unsigned seed) : Random(seed) {}
  std::string Term(int depth) {
    const int choice = Pick(depth <= 0 ? 3 : 12);
    static const char* Constants[] = {"0", "1", "2", "3", "0.5", "0.1", "1e-3", "20000", "1e300", "1e4000", "1e-4940"};
    static const char* Functions[] = {"cos", "sin", "tg", "ctg", "abs", "sgn", "sqrt", "ln", "exp", "arcsin",
                                      "arccos", "arctg", "arcctg", "sh", "ch", "th", "cth", "h"};
    static const char* Exponents[] = {"0", "1", "2", "3", "5", "2.5", "(-1)", "(-2)", "0.5", "2000", "(-0.5)"};
    static const char* Operators[] = {"+", "-", "*", "/"};
    switch (choice) {
    case 0:
    case 1: return "x";
    case 2: return Constants[Pick(std::size(Constants))];
    case 3:
    case 4:
    case 5: return "(" + Term(depth - 1) + Operators[Pick(4)] + Term(depth - 1) + ")";
    case 6:
    case 7:
    case 8: return std::string(Functions[Pick(std::size(Functions))]) + "(" + Term(depth - 1) + ")";
    case 9: return "(-" + Term(depth - 1) + ")";
    case 10: return "(" + Term(depth - 1) + ")^" + Exponents[Pick(std::size(Exponents))];
    default: return Term(depth - 1) + Operators[Pick(4)] + Term(depth - 1);
    }
  }

private:
  int Pick(std::size_t n) { return static_cast<int>(Random() % n); }
  std::mt19937 Random;
};

// A minus in front of a product or quotient with a constant is folded into the constant;
// the sign of a zero result must survive that.
TEST_F(EvaluatorTest, SignedZeros) {
  const struct {
    const char* Term;
    long double X;
    long double Expected;
  } Cases[] = {
      {"-(x*0)", 1, -0.0L},    {"-(x*0)", -1, 0.0L},   {"-(x/3)", 0, -0.0L},  {"-(x/3)", -0.0L, 0.0L},
      {"-(0/x)", 1, -0.0L},    {"-(0/x)", -1, 0.0L},   {"-(2*x)", 0, -0.0L},  {"-x", 0, -0.0L},
      {"x*0", -1, -0.0L},      {"sqrt(x)", -0.0L, -0.0L}, {"(x+1)*(0*x)", -2, 0.0L}, {"(x+1)*(0*x)", 2, 0.0L},
      {"(x-1)*(0*x)", -2, 0.0L}, {"(x-1)*(0*x)", 0.5L, -0.0L}, {"(x-1)*(x*0)", 2, 0.0L},
      {"-(x+1)", -1, -0.0L},    {"-(x-1)", 1, -0.0L},
  };
  for (const auto& c : Cases) {
    const TOutcome outcome = At(c.Term, c.X);
    EXPECT_TRUE(outcome.Ok) << c.Term;
    EXPECT_TRUE(SameBits(outcome.Value, c.Expected))
        << c.Term << " at " << static_cast<double>(c.X) << " gave " << static_cast<double>(outcome.Value);
  }
}

TEST(Evaluator, FastAndCheckedPathsAgree) {
  TFakeDialogs dialogs;
  TExprEngine engine{dialogs};
  engine.Variables() = {"x"};
  TTermGenerator generator(20240501);
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double Points[] = {0,     -0.0L, 1,     -1,       2,     -2,    0.5L,  -0.5L, 1e-30L, 3,
                                -3.7L, 7.25L, 20000, -20000,   1e19L, 1e300L, -1e3000L, 1e4900L, 1e-4940L,
                                inf,   -inf,  std::numeric_limits<long double>::quiet_NaN()};
  // Terms whose fused instructions (a negated constant, a push merged into the operation
  // after it, f(x) in one step) the random terms may meet only rarely.
  const char* FixedTerms[] = {
      "sin(x)*exp(-x/3)+sqrt(abs(x))", "-(x/3)", "-(3/x)", "-(x*0)", "-(0/x)", "(x+1)*(2-x)", "(x*x)-(2/x)",
      "ln(x)+sqrt(x)", "exp(x)*cos(x)", "(x+1)*tg(x)", "(x-2)/ctg(x)", "(x+1)*x^3", "(x+1)-arcsin(x)",
      "(x+1)*h(x)", "(x+1)*sgn(x)", "(1/x)*(-2)", "(x+1)*(x+1e4000)", "(x+1)/(x*1e-4940)",
  };
  int vouched = 0, faults = 0;
  for (int i = 0; i < 1000 + static_cast<int>(std::size(FixedTerms)); ++i) {
    const std::string term = i < static_cast<int>(std::size(FixedTerms)) ? FixedTerms[i] : generator.Term(1 + i % 5);
    engine.SetFormula(term);
    ASSERT_NE(engine.Tree(), nullptr) << term;
    const TExprProgram program(*engine.Tree());
    std::vector<long double> scratch(program.ScratchSize());
    for (const long double x : Points) {
      long double checked = 0;
      TEvalFault fault;
      bool fastOk = false;
      const long double fast = program.RunFast({&x, 1}, fastOk, scratch.data());
      const bool checkedOk = program.RunChecked({&x, 1}, checked, fault, scratch.data());
      if (fastOk) {
        ++vouched;
        EXPECT_TRUE(checkedOk) << term << " at " << static_cast<double>(x);
        EXPECT_TRUE(SameBits(fast, checked)) << term << " at " << static_cast<double>(x);
      }
      if (!checkedOk) ++faults;
    }
  }
  // Both outcomes are well represented, or the comparison above proves little.
  EXPECT_GT(vouched, 10000);
  EXPECT_GT(faults, 3000);
}

} // namespace

namespace {

// One engine evaluated from two threads at once, as the parallel sums do: each result must
// be the one a single thread gets. Terms deep enough to spill pushed values and to fill the
// checked list's stack, with points where they are defined and points where they fault.
TEST(Evaluator, ConstEvaluationOnTwoThreadsAtOnce) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  const char* Terms[] = {
      "((x+1)*((x+2)*((x+3)*(x+4))))/(x-(x-(x-(x-1))))",
      "ln((x+1)*((x+2)*((x+3)*((x-4)*(x+5)))))+sqrt((x+1)*((x-2)*((x+3)*(x-4))))",
  };
  constexpr int Count = 20000;
  for (const char* term : Terms) {
    engine.SetFormula(term);
    ASSERT_NE(engine.Tree(), nullptr) << term;
    std::vector<long double> points(Count), expected(Count);
    std::vector<char> expectedOk(Count);
    for (int i = 0; i < Count; ++i) {
      points[i] = -6 + 12.0L * i / Count;
      TFaultKind kind;
      expectedOk[i] = engine.TryEvaluate({&points[i], 1}, expected[i], kind);
    }
    std::atomic<int> mismatches = 0;
    auto run = [&](int first) {
      for (int round = 0; round < 20; ++round)
        for (int i = first; i < Count; i += 2) {
          long double value = 0;
          TFaultKind kind;
          const bool ok = engine.TryEvaluate({&points[i], 1}, value, kind);
          if (ok != static_cast<bool>(expectedOk[i]) || (ok && !SameBits(value, expected[i]))) ++mismatches;
        }
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    EXPECT_EQ(mismatches, 0) << term;
    // Both outcomes occur, or the check above proves little.
    EXPECT_GT(std::count(expectedOk.begin(), expectedOk.end(), 1), Count / 10) << term;
    if (term == Terms[1]) {
      EXPECT_GT(std::count(expectedOk.begin(), expectedOk.end(), 0), Count / 10);
    }
  }
}

} // namespace

namespace {

// The block runner gives, point for point, what the point runner gives: random and fused
// terms at points that fault, overflow, meet the 2^63 bound of sin and cos, or are not finite.
TEST(Evaluator, BlockAgreesWithPointByPoint) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x", "y"};
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> points = {0,     -0.0,  1,      -1,    2,       -2,      0.5,    -0.5,  1e-30,  3,
                                -3.7,  7.25,  20000,  -20000, 1e19,   -1e19,   9.3e18, 1e300, -1e300, 1.7e308,
                                5e-324, inf,  -inf,   std::numeric_limits<double>::quiet_NaN(), 11356.5, -11356.5};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> near(-4, 4);
  while (points.size() < TBlockScratch::BlockSize + 37) points.push_back(near(random));
  const char* FixedTerms[] = {
      "4-x^2", "1/(1+x^2)", "x^5-3*x^3+x", "sin(x)*exp(-x/3)", "sin(x)*exp(-x/3)+sqrt(abs(x))", "-(x/3)", "-(3/x)",
      "(x+1)*(2-x)", "(x*x)-(2/x)", "ln(x)+sqrt(x)", "exp(x)*cos(x)", "(x+1)*tg(x)", "(x-2)/ctg(x)", "(x+1)*x^3",
      "(x+1)-arcsin(x)", "(x+1)*h(x)", "(x+1)*sgn(x)", "(1/x)*(-2)", "(x+1)*(x+1e4000)", "(x+1)/(x*1e-4940)",
      "((x+1)*((x+2)*((x+3)*(x+4))))/(x-(x-(x-(x-1))))", "x^2000", "x^0", "(1/x)^0", "x^7", "x^0.5", "x^5000",
      "sin(x*1e19)", "cos(x+1e19)", "x+y", "y", "1e5000+x", "x^1e19", "arctg(1/x)", "arcctg(x*1e4000)",
      // Every operation of the machine code, each non-commutative one both ways round, with
      // constants a double holds and 80-bit ones, refusals and a stack too deep for it.
      "0.5-x", "x-0.5", "0.5/x", "x/0.5", "(x+1)-0.5", "0.5-(x+1)", "(x+1)/0.5", "0.5/(x+1)", "(x+1)*0.1",
      "0.1-(x+1)", "(x+1)-0.1", "0.1/(x+1)", "(x+1)/0.1", "(x+1)+0.1", "0.1*x", "x-0.1", "0.1/x", "x/0.1",
      "(x-1)/(x+1)", "(x*x)/(x-1)", "(x+1)-(x*3)", "2/(x-x)", "(x-x)^0", "-(x+1)", "-x", "abs(x)-sqrt(x)",
      "sqrt(x+1)*abs(x-1)", "(x+1)^3", "(x-1)^5", "(x+1)^17", "(x+0.5)^1000", "x^16-x^17", "x/(1e4000*x)",
      "(1e4000*x)-(1e4000*x)", "(x+1)*((x+2)*((x+3)*((x+4)*((x+5)*(x+6)))))",
      "(x+1)*((x+2)*((x+3)*((x+4)*((x+5)*((x+6)*((x+7)*((x+8)*(x+9))))))))",
      // x and its powers held on the stack: read from their registers, taken off at their last
      // read, shared powers computed once, and terms too deep to hold them.
      "x^2+x^3+x^5", "x^3*x^3", "x^5-x^3/x", "x-x^2", "x^2-x", "x/x^2", "x^2/x", "(x-x^3)/(x^2+1)",
      "x^20+x^2-x", "x^3-x*x", "x*(x-1)", "1/x+x^2", "-x^4+x^2", "x^2*x^2*x^2*x^2", "x^1000-x^999",
      "x-(x-(x-(x-x)))", "(x-0.5)/x", "0.5/x-x", "sqrt(x^2)+x^2", "x^2-(1/x)^3", "sin(x)+x^3-x^2",
      "(x^2+1)*((x^3+2)*((x^4+3)*((x^5+4)*((x^6+5)*(x^7+6)))))",
      "(x+x^2)*((x+x^3)*((x+x^4)*((x+x^5)*((x+x^6)*(x+x^7)))))",
  };
  TTermGenerator generator(99);
  for (int t = 0; t < 600 + static_cast<int>(std::size(FixedTerms)); ++t) {
    const std::string term = t < static_cast<int>(std::size(FixedTerms)) ? FixedTerms[t] : generator.Term(1 + t % 5);
    engine.SetFormula(term);
    ASSERT_NE(engine.Tree(), nullptr) << term;
    const TExprProgram program(*engine.Tree());
    TBlockScratch scratch(program);
    // A full block, then the rest as a shorter one.
    for (std::size_t from = 0; from < points.size(); from += TBlockScratch::BlockSize) {
      const std::size_t count = std::min(TBlockScratch::BlockSize, points.size() - from);
      double values[TBlockScratch::BlockSize];
      bool defined[TBlockScratch::BlockSize];
      program.EvaluateBlock(points.data() + from, count, values, defined, scratch);
      for (std::size_t i = 0; i < count; ++i) {
        const TRounded expected = RoundedAt(engine, points[from + i]);
        ASSERT_EQ(defined[i], expected.Defined) << term << " at " << points[from + i];
        ASSERT_TRUE(std::bit_cast<std::uint64_t>(values[i]) == std::bit_cast<std::uint64_t>(expected.Value))
            << term << " at " << points[from + i] << ": " << values[i] << " vs " << expected.Value;
      }
    }
  }
}

} // namespace

namespace {

// Arithmetic terms of x run as machine code; terms it cannot hold keep the block runner
// (the table above checks both against the point runner).
TEST(Evaluator, ArithmeticTermsRunAsMachineCode) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x", "y"};
  const struct {
    const char* Term;
    bool Translated;
  } Cases[] = {
      {"4-x^2", true},
      {"1/(1+x^2)", true},
      {"x^5-3*x^3+x", true},
      {"sqrt(abs(x))/(x-0.1)", true},
      {"(x+1)*((x+2)*((x+3)*((x+4)*((x+5)*(x+6)))))", true},
      {"(x+1)*((x+2)*((x+3)*((x+4)*((x+5)*((x+6)*((x+7)*((x+8)*(x+9))))))))", false},  // 9 values deep
      {"sin(x)*exp(-x/3)", false},
      {"x+y", false},
      {"x^2000", false},
      {"x^0.5", false},
      {"3", true},
      {"1e5000+x", false},  // the literal faults: the checked list alone
  };
  for (const auto& c : Cases) {
    engine.SetFormula(c.Term);
    ASSERT_NE(engine.Tree(), nullptr) << c.Term;
    EXPECT_EQ(TExprProgram(*engine.Tree()).RunsMachineCode(), c.Translated) << c.Term;
  }
}

} // namespace

