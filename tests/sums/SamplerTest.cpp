#include "sums/Sampler.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "sums/PartitionEnds.h"
#include "expression/ExprEngine.h"
#include "platform/FloatFault.h"
#include "platform/NumberText.h"
#include "support/FakeDialogs.h"
#include "support/SequentialSum.h"

namespace {

class SamplerTest : public ::testing::Test {
protected:
  void SetUp() override { Engine.Variables() = {"x"}; }

  void SetTerm(const char* term) {
    Task.Term = term;
    ASSERT_TRUE(Engine.SetFormulaQuietly(term)) << term;
  }

  // The bars of one compute pass: SumTotal from 0, partition points accumulated from a.
  std::vector<double> Bars(TSumKind kind, double a, double b, std::int64_t n) {
    Task.SumKind = kind;
    Task.IntervalA = a;
    Task.IntervalB = b;
    Task.PartCount = n;
    Task.SamplesPerPart = SamplesForPartCount(n);
    Task.SumTotal = 0;
    std::vector<double> heights;
    double left = a;
    TPartitionEnds(a, (static_cast<long double>(b) - a) / n).ForEach(n, [&](std::int64_t, double right) {
      std::int32_t nonNegative = -1;
      heights.push_back(SubintervalHeight(Sampler, Task, left, right, nonNegative));
      EXPECT_EQ(nonNegative, heights.back() >= 0 ? 1 : 0);
      left = right;
      return true;
    });
    return heights;
  }

  TFakeDialogs Dialogs;  // nothing here may show a dialog
  TExprEngine Engine{Dialogs};
  TTaskState Task;
  TRandomGenerator Random;
  TSampler Sampler{Engine, Task, Random};
};

TEST_F(SamplerTest, StartTaskGivesTheHeightsTotalAndValueOfEachKind) {
  SetTerm("4-x^2");
  const struct {
    TSumKind Kind;
    std::vector<double> Heights;
    double Total;
    const char* Shown;
  } Cases[] = {
      {skUpper, {4, 3.75, 3, 1.75}, 12.5, "6.25"},
      {skLower, {3.75, 3, 1.75, 0}, 8.5, "4.25"},
      {skMidpoint, {3.9375, 3.4375, 2.4375, 0.9375}, 10.75, "5.375"},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(Bars(c.Kind, 0, 2, 4), c.Heights) << c.Kind;
    EXPECT_EQ(Task.SumTotal, c.Total) << c.Kind;
    EXPECT_EQ(FormatFloat("0.##########", SumValue(Task)), c.Shown) << c.Kind;
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SamplerTest, SampleCountFollowsN) {
  const struct {
    std::int64_t N;
    std::int32_t Samples;
  } Cases[] = {
      {-3, 5}, {0, 5}, {2, 5}, {19, 5}, {20, 3}, {100, 3}, {101, 2},
      {std::numeric_limits<std::int64_t>::max(), 2},
  };
  for (const auto& c : Cases) EXPECT_EQ(SamplesForPartCount(c.N), c.Samples) << c.N;
}

TEST_F(SamplerTest, EvalAtRoundsToDoubleAndReportsUndefinedValues) {
  const struct {
    const char* Term;
    double X;
    double Expected;
    bool Failed;
  } Cases[] = {
      {"4-x^2", 1.5, 1.75, false},
      {"1/3", 0, static_cast<double>(1.0L / 3), false},
      {"x*x", 1e154, static_cast<double>(static_cast<long double>(1e154) * 1e154), false},
      {"x*x", 1e155, 0, true},           // beyond the largest double
      {"exp(x)", 1000, 0, true},         // fits 80 bits, not a double
      {"x+x", DBL_MAX, 0, true},         // the rounding to double overflows
      {"x*1e-10", 1e-300, static_cast<double>(static_cast<long double>(1e-300) * 1e-10L), false},  // subnormal double
      {"1/x", 0, 0, true},
      {"ln(x)", -1, 0, true},
      {"ln(x)", 0, 0, true},
      {"sqrt(x)", -1e-30, 0, true},
      {"exp(x)", 20000, 0, true},        // 80-bit overflow inside the engine
  };
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    bool failed = !c.Failed;
    EXPECT_EQ(Sampler.EvalAt(c.X, failed), c.Expected) << c.Term << " at " << c.X;
    EXPECT_EQ(failed, c.Failed) << c.Term << " at " << c.X;
    EXPECT_EQ(Task.XValue, static_cast<long double>(c.X)) << c.Term;
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SamplerTest, EvalAtWithoutATermFailsQuietly) {
  Engine.SetFormulaQuietly("sqrt(x");
  bool failed = false;
  EXPECT_EQ(Sampler.EvalAt(1, failed), 0);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(SamplerTest, UpperAndLowerSumsSkipUndefinedPoints) {
  SetTerm("ln(x)");
  // On [0; 0.5] only the point 0 fails; counted as 0 it would be the upper height.
  EXPECT_EQ(Bars(skUpper, 0, 1, 2), (std::vector<double>{std::log(0.5), 0}));
  EXPECT_EQ(Bars(skLower, 0, 1, 2), (std::vector<double>{std::log(0.125), std::log(0.5)}));
  EXPECT_EQ(Task.SumTotal, std::log(0.125) + std::log(0.5));
}

TEST_F(SamplerTest, WhereFIsUndefinedEverywhereTheHeightIsZero) {
  SetTerm("ln(x)");
  for (TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
    Task.SumKind = kind;
    Task.SamplesPerPart = 5;
    Task.SumTotal = 2.5;
    std::int32_t nonNegative = -1;
    EXPECT_EQ(SubintervalHeight(Sampler, Task, -2, -1, nonNegative), 0) << kind;
    EXPECT_EQ(nonNegative, 1) << kind;
    EXPECT_EQ(Task.SumTotal, 2.5) << kind;
  }
  SetTerm("1/x");
  EXPECT_EQ(Bars(skMidpoint, -1, 1, 1), std::vector<double>{0});
}

// A total beyond the double range is an overflow of its rounding: SubintervalHeight throws it
// and keeps the total, after moving XValue and the generator on as for any height; the quiet
// form of a redraw lets the total become infinite.
TEST_F(SamplerTest, ATotalBeyondTheDoubleRangeOverflows) {
  const struct { const char* Term; TSumKind Kind; double Total; double XValue; std::uint32_t Draws; } Cases[] = {
      {"1e308", skUpper, 1e308, 1, 0},
      {"-1e308", skLower, -1e308, 1, 0},
      {"1e308", skMidpoint, 0.8e308, 0.5, 0},
      {"1e308", skRandom, 1e308, -1, 1},  // XValue: the drawn point, not checked
      {"1.7976931348623157e308", skUpper, 1e300, 1, 0},  // rounds up to 2^1024
  };
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    Task.SumKind = c.Kind;
    Task.SamplesPerPart = 3;
    Task.SumTotal = c.Total;
    Task.XValue = 7;
    Random.Seed = 99;
    std::int32_t nonNegative = -1;
    try {
      SubintervalHeight(Sampler, Task, 0, 1, nonNegative);
      ADD_FAILURE() << c.Term << " kind " << c.Kind << ": no error";
    } catch (const EEvalError& e) {
      EXPECT_EQ(e.Kind, TFaultKind::Overflow) << c.Term;
      EXPECT_STREQ(e.what(), "Gleitkommaüberlauf") << c.Term;
    }
    EXPECT_EQ(Task.SumTotal, c.Total) << c.Term << " kind " << c.Kind;
    if (c.XValue >= 0) {
      EXPECT_EQ(Task.XValue, c.XValue) << c.Term << " kind " << c.Kind;
    }
    EXPECT_EQ(Random.Seed, c.Draws == 0 ? 99u : 99u * 134775813u + 1u) << c.Term << " kind " << c.Kind;

    Task.SumTotal = c.Total;
    const double height = Sampler.SubintervalHeightQuietly(0, 1, nonNegative);
    EXPECT_EQ(Task.SumTotal, height > 0 ? HUGE_VAL : -HUGE_VAL) << c.Term << " kind " << c.Kind;
  }
  // Just below the edge the sum is finite and no error.
  SetTerm("1e308");
  Task.SumKind = skUpper;
  Task.SumTotal = 0.7e308;
  std::int32_t nonNegative = -1;
  EXPECT_EQ(SubintervalHeight(Sampler, Task, 0, 1, nonNegative), 1e308);
  EXPECT_EQ(Task.SumTotal, static_cast<double>(static_cast<long double>(0.7e308) + 1e308));
}

TEST_F(SamplerTest, HeightNonNegativeFollowsTheSignOfTheHeight) {
  const struct {
    const char* Term;
    double Left, Right;
    double Height;
    std::int32_t NonNegative;
  } Cases[] = {
      {"x", -1, 0, -0.5, 0},
      {"x", -1, 1, 0, 1},
      {"0*(x-1)", -1, 1, -0.0, 1},   // 0 * (-1) is a negative zero, which counts as 0
      {"x-3", 1, 2, -1.5, 0},
  };
  Task.SumKind = skMidpoint;
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    std::int32_t nonNegative = -1;
    const double height = SubintervalHeight(Sampler, Task, c.Left, c.Right, nonNegative);
    EXPECT_EQ(height, c.Height) << c.Term;
    EXPECT_EQ(std::signbit(height), std::signbit(c.Height)) << c.Term;
    EXPECT_EQ(nonNegative, c.NonNegative) << c.Term;
  }
}

TEST_F(SamplerTest, SamplePointsAccumulateTheStep) {
  SetTerm("x");
  Task.SamplesPerPart = 5;
  // The upper height of x is its last sample point: the running sum 0.1 + 4 * 0.15 lands one
  // unit above the double 0.7, where left + 4 * step would give 0.7 itself.
  Task.SumKind = skUpper;
  std::int32_t nonNegative;
  EXPECT_EQ(SubintervalHeight(Sampler, Task, 0.1, 0.7, nonNegative), std::nextafter(0.7, 1.0));
  Task.SumKind = skLower;
  EXPECT_EQ(SubintervalHeight(Sampler, Task, 0.1, 0.7, nonNegative), 0.1);
}

// Steps and points are rounded twice, to 64 bits and then to 53: where the first rounding
// lands halfway between two doubles, the result is the even one, not the nearer one that a
// single rounding to double would give.
TEST_F(SamplerTest, StepsAndPointsRoundTwice) {
  const double tail = std::ldexp(1.0, -53) + std::ldexp(1.0, -80);  // a double
  const struct {
    const char* Term;
    TSumKind Kind;
    std::int32_t Samples;
    double Left, Right;
    double Height;
  } Cases[] = {
      // 1 + tail rounds to 1 + 2^-53, halfway, then to 1: step 1 and the second point 1 - 2^-53
      // (a single rounding gives step 1 + 2^-52 and the second point 1).
      {"x", skUpper, 2, -tail, 1, 1 - std::ldexp(1.0, -53)},
      {"-x", skLower, 2, -tail, 1, -(1 - std::ldexp(1.0, -53))},
      // step = (2 - tail) / 2 rounds to 1; the middle point tail + 1 rounds to 1 (not 1 + 2^-52),
      // where (x-1)*(x-1) is 0.
      {"(x-1)*(x-1)", skLower, 3, tail, 2, 0},
      {"-(x-1)*(x-1)", skUpper, 3, tail, 2, 0},
  };
  for (const auto& c : Cases) {
    SetTerm(c.Term);
    Task.SumKind = c.Kind;
    Task.SamplesPerPart = c.Samples;
    std::int32_t nonNegative;
    EXPECT_EQ(SubintervalHeight(Sampler, Task, c.Left, c.Right, nonNegative), c.Height) << c.Term;
  }
}

TEST_F(SamplerTest, RandomGeneratorStartsAtSeedZero) {
  TRandomGenerator fresh;
  EXPECT_EQ(fresh.Next(), std::ldexp(1.0L, -32));
  EXPECT_NEAR(static_cast<double>(fresh.Next()), 0.0313799, 1e-7);
  EXPECT_NEAR(static_cast<double>(fresh.Next()), 0.8610485, 1e-7);
  for (int i = 0; i < 1000; ++i) {
    const long double value = fresh.Next();
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 1);
  }
}

TEST_F(SamplerTest, SkippingDrawsLeavesTheGeneratorWhereDrawingThemDoes) {
  const struct { std::uint32_t Seed; std::uint64_t Count; } Cases[] = {
      {0, 0}, {0, 1}, {0, 2}, {0, 3}, {7, 1000}, {0xffffffffu, 65537}, {123456789u, 999999},
  };
  for (const auto& c : Cases) {
    TRandomGenerator drawn, skipped;
    drawn.Seed = skipped.Seed = c.Seed;
    for (std::uint64_t i = 0; i < c.Count; ++i) drawn.Next();
    skipped.Skip(c.Count);
    EXPECT_EQ(skipped.Seed, drawn.Seed) << c.Seed << " " << c.Count;
  }
  // The generator runs through all 2^32 seeds before it repeats.
  TRandomGenerator round;
  round.Seed = 99;
  round.Skip(std::uint64_t{1} << 32);
  EXPECT_EQ(round.Seed, 99u);
  round.Skip((std::uint64_t{1} << 32) - 1);
  TRandomGenerator back;
  back.Seed = round.Seed;
  back.Next();
  EXPECT_EQ(back.Seed, 99u);
}

TEST_F(SamplerTest, FirstRandomPointLiesJustRightOfLeft) {
  SetTerm("x");
  EXPECT_EQ(Bars(skRandom, 2, 3, 1), std::vector<double>{2 + std::ldexp(1.0, -32)});
}

TEST_F(SamplerTest, RandomSumRepeatsExactlyFromAFreshGenerator) {
  SetTerm("4-x^2");
  const std::vector<double> first = Bars(skRandom, 0, 2, 4);
  const double firstTotal = Task.SumTotal;
  const std::vector<double> continued = Bars(skRandom, 0, 2, 4);
  EXPECT_NE(continued, first);

  Random = TRandomGenerator();
  EXPECT_EQ(Bars(skRandom, 0, 2, 4), first);
  EXPECT_EQ(Task.SumTotal, firstTotal);
  for (std::size_t k = 0; k < first.size(); ++k) {
    // Each bar's height lies between f at the ends of its subinterval.
    EXPECT_LE(first[k], 4 - (0.5 * k) * (0.5 * k));
    EXPECT_GE(first[k], 4 - (0.5 * (k + 1)) * (0.5 * (k + 1)));
  }
}

TEST_F(SamplerTest, EveryRandomBarDrawsOneValueEvenWhereUndefined) {
  SetTerm("ln(x)");
  TRandomGenerator reference;
  Bars(skRandom, -3, -1, 3);
  for (int i = 0; i < 3; ++i) reference.Next();
  EXPECT_EQ(Random.Seed, reference.Seed);
  EXPECT_EQ(Random.Next(), reference.Next());
}

TEST_F(SamplerTest, SumValueIsComputedInExtendedPrecision) {
  Task.IntervalA = 0;
  Task.IntervalB = 1;
  Task.SumTotal = 1;
  Task.PartCount = 3;
  EXPECT_EQ(SumValue(Task), 1.0L / 3);
  EXPECT_NE(SumValue(Task), static_cast<long double>(1.0 / 3));
  Task.IntervalA = 3;  // a greater than b is allowed: the value turns negative
  Task.IntervalB = 1;
  Task.SumTotal = 6;
  Task.PartCount = 4;
  EXPECT_EQ(SumValue(Task), -3);
}

// The literal steps of EvalAt and SubintervalHeight: every point, step and sum formed in 80
// bits and rounded to a double one at a time, the division by s - 1 a division.
class TLiteralSampler {
public:
  explicit TLiteralSampler(const TExprEngine& engine) : Engine(engine) {}

  double EvalAt(double x, bool& failed) {
    XValue = x;
    failed = false;
    long double result;
    TFaultKind kind;
    if (!Engine.TryEvaluate(std::span<const long double>(&XValue, 1), result, kind)) {
      failed = true;
      return 0;
    }
    const double value = static_cast<double>(result);
    if (!std::isfinite(value)) {
      failed = true;
      return 0;
    }
    return value;
  }

  double Height(std::int32_t kind, std::int32_t samples, double left, double right, std::int32_t& nonNegative) {
    double height = 0;
    bool failed;
    if (kind == skUpper || kind == skLower) {
      const double step = static_cast<double>((static_cast<long double>(right) - left) / (samples - 1));
      double point = left;
      bool found = false;
      for (std::int32_t i = 0; i < samples; ++i) {
        const double value = EvalAt(point, failed);
        if (!failed && (!found || (kind == skUpper ? value > height : value < height))) {
          height = value;
          found = true;
        }
        point = static_cast<double>(static_cast<long double>(point) + step);
      }
    } else if (kind == skMidpoint) {
      height = EvalAt(static_cast<double>((static_cast<long double>(left) + right) * 0.5L), failed);
    } else if (kind == skRandom) {
      const long double r = Random.Next();
      height = EvalAt(static_cast<double>(r * (static_cast<long double>(right) - left) + left), failed);
    }
    nonNegative = height >= 0 ? 1 : 0;
    SumTotal = static_cast<double>(static_cast<long double>(SumTotal) + height);
    return height;
  }

  const TExprEngine& Engine;
  long double XValue = 0;
  double SumTotal = 0;
  TRandomGenerator Random;
};

bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

// Bounds that stress the rounding of steps and sample points: ties of the 64-bit and the
// 53-bit rounding, ranges across zero and across binade edges, widths near the spacing of
// the doubles, subnormals and the ends of the double range, either direction.
struct TRange {
  double A, B;
  std::int64_t N;
};

TRange RandomRange(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> family(0, 8), smallExponent(-60, 60);
  std::uniform_int_distribution<std::int64_t> count(101, 600), anyCount(1, 600), units(-40, 40);
  const double direction = unit(random) < 0 ? -1 : 1;
  std::int64_t n = random() % 4 == 0 ? anyCount(random) : count(random);
  switch (family(random)) {
  case 0: {  // anywhere, mostly nearby bounds
    const double a = std::ldexp(unit(random), smallExponent(random));
    return {a, a + std::ldexp(unit(random), smallExponent(random) - 10), n};
  }
  case 1:  // across zero
    return {std::ldexp(-std::fabs(unit(random)), smallExponent(random)) * direction,
            std::ldexp(std::fabs(unit(random)), smallExponent(random)) * direction, n};
  case 2: {  // widths of a few (half) spacings of the doubles near a power of two
    const int e = smallExponent(random);
    const double spacing = std::ldexp(1.0, e - 52);
    const double a = direction * (std::ldexp(1.0, e) + static_cast<double>(units(random)) * spacing);
    return {a, a + static_cast<double>(units(random)) * spacing * static_cast<double>(n) / 2, n};
  }
  case 3: {  // across a binade edge
    const double edge = direction * std::ldexp(1.0, smallExponent(random));
    return {edge * (1 - 0.001 * std::fabs(unit(random))), edge * (1 + 0.001 * std::fabs(unit(random))), n};
  }
  case 4:  // the ends of the double range
    return {-1.7e308 * std::fabs(unit(random)) * direction, 1.7e308 * std::fabs(unit(random)) * direction, n};
  case 5:  // subnormals
    return {std::ldexp(unit(random), -1060), std::ldexp(unit(random), -1060), n};
  case 6: {  // far apart exponents: the 80-bit difference itself is rounded
    const double a = std::ldexp(unit(random), 40 + smallExponent(random) / 4);
    return {a, std::ldexp(unit(random), -40 + smallExponent(random) / 4), n};
  }
  case 7: {  // a half spacing of b and a tail below 64 bits: the difference rounds twice
    const int e = smallExponent(random);
    const double a = direction * std::ldexp(1 + static_cast<double>(units(random)) * std::ldexp(1.0, -27), e - 53);
    const double b = (unit(random) < 0 ? -1 : 1) * std::ldexp(1 + static_cast<double>(units(random)) * std::ldexp(1.0, -52), e);
    return {a, b, 1 + static_cast<std::int64_t>(random() % 4)};
  }
  default:  // a = b
    return {unit(random), 0, n};
  }
}

TEST_F(SamplerTest, HeightsMatchTheLiteralStepsBitForBit) {
  std::mt19937_64 random(20240611);
  const char* Terms[] = {"x", "-x", "1/x", "x*x-2", "sin(1000000*x)", "ln(x)"};
  const std::int32_t SampleCounts[] = {2, 2, 2, 3, 4, 5, 7};
  for (int i = 0; i < 400; ++i) {
    TRange range = RandomRange(random);
    if (i % 8 == 7) range.B = range.A;
    const char* term = Terms[i % std::size(Terms)];
    SetTerm(term);
    const auto kind = static_cast<TSumKind>(skUpper + static_cast<std::int32_t>(random() % 4));
    Task.SumKind = kind;
    Task.SamplesPerPart = i % 3 == 0 ? SampleCounts[random() % std::size(SampleCounts)] : SamplesForPartCount(range.N);
    Task.SumTotal = 0;
    TLiteralSampler literal(Engine);
    literal.Random = Random;
    const long double width = (static_cast<long double>(range.B) - range.A) / static_cast<long double>(range.N);
    double left = range.A;
    for (std::int64_t k = 1; k <= range.N; ++k) {
      const double right = static_cast<double>(left + width);
      std::int32_t nonNegative = -1, expectedNonNegative = -1;
      const double expected = literal.Height(kind, Task.SamplesPerPart, left, right, expectedNonNegative);
      // The quiet form: ranges at the ends of the double range carry the total beyond it.
      const double height = Sampler.SubintervalHeightQuietly(left, right, nonNegative);
      ASSERT_TRUE(SameBits(height, expected) && nonNegative == expectedNonNegative && SameBits(Task.SumTotal, literal.SumTotal) &&
                  Task.XValue == literal.XValue && std::signbit(Task.XValue) == std::signbit(literal.XValue))
          << term << " kind " << kind << " s " << Task.SamplesPerPart << " [" << range.A << "; " << range.B << "] n "
          << range.N << " k " << k << ": height " << height << " vs " << expected;
      // Every second subinterval starts from the merged stretch of a redraw pass.
      if (k % 2 == 0) left = right;
    }
    ASSERT_EQ(Random.Seed, literal.Random.Seed);
  }
  EXPECT_TRUE(Dialogs.Shown.empty());
}

// Single subintervals whose difference or running points round twice (family 7 above) for
// upper and lower sums, many at a time.
TEST_F(SamplerTest, HeightsMatchTheLiteralStepsWhereTheyRoundTwice) {
  std::mt19937_64 random(42);
  const char* Terms[] = {"x", "-x", "sin(1000000*x)"};
  const std::int32_t SampleCounts[] = {2, 3, 5};
  TLiteralSampler literal(Engine);
  for (int i = 0; i < 3000; ++i) {
    TRange range{};
    while (range.N > 4 || range.N == 0 || range.A == range.B) range = RandomRange(random);
    const char* term = Terms[i % std::size(Terms)];
    SetTerm(term);
    Task.SumKind = i % 2 == 0 ? skUpper : skLower;
    Task.SamplesPerPart = SampleCounts[(i / 2) % std::size(SampleCounts)];
    std::int32_t nonNegative, expectedNonNegative;
    const double expected = literal.Height(Task.SumKind, Task.SamplesPerPart, range.A, range.B, expectedNonNegative);
    const double height = Sampler.SubintervalHeightQuietly(range.A, range.B, nonNegative);
    ASSERT_TRUE(SameBits(height, expected)) << term << " kind " << Task.SumKind << " s " << Task.SamplesPerPart << " ["
                                            << range.A << "; " << range.B << "]: " << height << " vs " << expected;
  }
}

} // namespace
