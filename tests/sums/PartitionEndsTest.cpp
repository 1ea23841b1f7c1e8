#include "sums/PartitionEnds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The ends one by one as defined: the 80-bit sum rounded to a double.
void ExpectLiteralEnds(double a, double b, std::int64_t n) {
  const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
  std::vector<double> produced;
  produced.reserve(static_cast<std::size_t>(n));
  std::int64_t lastIndex = 0;
  EXPECT_TRUE(TPartitionEnds(a, width).ForEach(n, [&](std::int64_t k, double end) {
    lastIndex = k;
    produced.push_back(end);
    return true;
  }));
  ASSERT_EQ(produced.size(), static_cast<std::size_t>(n));
  ASSERT_EQ(lastIndex, n);
  // Fill, in pieces of changing length as a pass asks for its chunks; and a walk that skips
  // every other piece, whose filled pieces must be the same.
  std::vector<double> filled(static_cast<std::size_t>(n)), skipping(static_cast<std::size_t>(n), NAN);
  TPartitionEnds filling(a, width), skipper(a, width);
  bool skip = false;
  for (std::int64_t from = 0, piece = 1; from < n; from += piece, piece = piece * 3 + 1, skip = !skip) {
    filling.Fill(filled.data() + from, std::min(piece, n - from));
    if (skip) skipper.Skip(std::min(piece, n - from));
    else skipper.Fill(skipping.data() + from, std::min(piece, n - from));
  }
  for (std::size_t i = 0; i < skipping.size(); ++i) {
    if (!std::isnan(skipping[i])) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(skipping[i]), std::bit_cast<std::uint64_t>(filled[i])) << i;
    }
  }
  double literal = a;
  for (std::int64_t k = 1; k <= n; ++k) {
    literal = static_cast<double>(literal + width);
    // Bit for bit, so that -0 and +0 differ as well.
    for (const double end : {produced[k - 1], filled[k - 1]}) {
      if (std::bit_cast<std::uint64_t>(end) != std::bit_cast<std::uint64_t>(literal)) {
        FAIL() << "[" << a << "; " << b << "] n " << n << ": end " << k << " is " << end << ", not " << literal;
      }
    }
  }
}

// The first n ends.
std::vector<double> EndsOf(TPartitionEnds& ends, std::int64_t n) {
  std::vector<double> produced;
  ends.ForEach(n, [&](std::int64_t, double end) {
    produced.push_back(end);
    return true;
  });
  return produced;
}

TEST(PartitionEndsTest, AgreeWithTheLiteralSumsOnChosenCases) {
  const double u = std::ldexp(1.0, -52);  // spacing of the doubles in [1; 2)
  const struct { double A, B; std::int64_t N; } Cases[] = {
      {0, 2, 100000},                // the start task, finely divided: many binades
      {2, 0, 100000},                // leftwards, toward zero
      {-1, 1, 99999},                // through zero
      {-3e-300, 5e-300, 1000},       // down into the subnormals
      {1e-310, 2e-310, 100000},      // subnormal ends all the way
      {-1e-310, -3e-310, 99999},
      {2e-310, -1e-310, 30001},      // subnormal, through zero
      {0, 3e-308, 200000},           // from zero up across the smallest normal binade
      {4.9e-324, 1e-320, 1000},      // steps of a few spacings
      {1, 1 + 1.5 * 3000 * u, 3000}, // each sum halfway between two doubles: parity rules
      {1 + u, 1 + u + 1.5 * 3000 * u, 3000},
      {1 + u, 1 + u + 0.5 * 3000 * u, 3000},  // halfway below: the ends stand still
      {1, 1 + 2.5 * 777 * u, 777},
      {1, 1 + 0.75 * 5000 * u, 5000},
      {-1, -1 - 1.5 * 3000 * u, 3000},
      {1e15, 1e15 + 100, 3000},      // steps below the spacing of the ends
      {1.5, 1.5, 1000},              // a = b
      {1e308, 1.7e308, 1000},        // the top binade
      {-1.7e308, 1.7e308, 1001},
      {0.1, 0.7, 1000003},
  };
  for (const auto& c : Cases) ExpectLiteralEnds(c.A, c.B, c.N);
}

// Widths of a fraction of the spacing u of the doubles in [1; 2): halfway and other sums,
// from odd and even ends inside the binade, and across its edges at 1 and 2, where the
// spacing changes.
TEST(PartitionEndsTest, AgreeWithTheLiteralSumsForWidthsNearTheSpacing) {
  const double u = std::ldexp(1.0, -52);
  const double Fractions[] = {0.25, 0.5, 0.7, 1.0, 1.3, 1.5, 2.5, 3.75};
  const double Starts[] = {1.25, 1.25 + u, 2 - 1000 * u, 1 + 800 * u};
  for (double fraction : Fractions)
    for (double start : Starts)
      for (double direction : {1.0, -1.0}) {
        const std::int64_t n = 4000;
        // b - a must be a double: a multiple of 4u reaches past either edge.
        const double span = std::round(fraction * n / 4) * 4 * u;
        ExpectLiteralEnds(start, start + direction * span, n);
        ExpectLiteralEnds(-start, -start - direction * span, n);
      }
}

TEST(PartitionEndsTest, AgreeWithTheLiteralSumsOnRandomCases) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<std::int64_t> count(1, 10000);
  for (int i = 0; i < 200; ++i) {
    const double a = std::ldexp(unit(random), exponent(random));
    // Mostly nearby bounds, sometimes across zero or far away.
    const double b = i % 3 == 0 ? std::ldexp(unit(random), exponent(random)) : a + std::ldexp(unit(random), exponent(random) - 20);
    ExpectLiteralEnds(a, b, count(random));
  }
}

// Many random partitions from families that each stress one part of the shortcut: sums
// halfway between two doubles (from odd and even ends), widths a fraction of the spacing,
// leftward and negative ranges, ranges across zero and across binade edges, subnormal and
// huge widths, and long runs.
TEST(PartitionEndsTest, AgreeWithTheLiteralSumsOnStructuredRandomCases) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-80, 80);
  std::uniform_int_distribution<std::int64_t> count(1, 3000), halfSteps(0, 9), offset(-2000, 2000);
  for (int i = 0; i < 1200; ++i) {
    const double sign = unit(random) < 0 ? -1 : 1;
    std::int64_t n = count(random);
    double a = 0, b = 0;
    switch (i % 8) {
    case 0: {  // a width of k + 1/2 spacings: every 64-bit sum lies halfway between doubles
      const int e = exponent(random);
      const long double u = std::ldexp(1.0L, e - 52);
      n = 2 * (n / 2 + 1);
      a = sign * static_cast<double>(std::ldexp(1.0L, e) + offset(random) * u);
      const long double wide = a + sign * n * (halfSteps(random) + 0.5L) * u * (unit(random) < 0 ? -1 : 1);
      b = static_cast<double>(wide);
      if (b != wide) b = a;  // not a double: the case a = b instead
      break;
    }
    case 1: {  // a fraction of the spacing, with a tail below the 64-bit grid
      const int e = exponent(random);
      a = sign * std::ldexp(1 + std::fabs(unit(random)), e);
      b = a + unit(random) * std::ldexp(static_cast<double>(n), e - 50);
      break;
    }
    case 2:  // across zero, either way
      a = sign * std::ldexp(-std::fabs(unit(random)), exponent(random));
      b = sign * std::ldexp(std::fabs(unit(random)), exponent(random));
      break;
    case 3: {  // across a binade edge, either way
      const double edge = sign * std::ldexp(1.0, exponent(random));
      const double spread = std::ldexp(std::fabs(unit(random)), -static_cast<int>(halfSteps(random)) * 5);
      a = edge * (1 - spread);
      b = edge * (1 + spread);
      if (i % 16 == 3) std::swap(a, b);
      break;
    }
    case 4:  // huge: up to the ends of the double range
      a = sign * 1.7e308 * std::fabs(unit(random));
      b = -sign * 1.7e308 * std::fabs(unit(random));
      break;
    case 5:  // tiny: subnormal bounds and widths
      a = std::ldexp(unit(random), -1060);
      b = std::ldexp(unit(random), -1040 - static_cast<int>(halfSteps(random)));
      break;
    case 6:  // long runs inside one binade, fine partitions
      a = sign * std::ldexp(1.0 + std::fabs(unit(random)) / 4, exponent(random));
      b = a * (1 + unit(random) / 8);
      n = 20000 + count(random);
      break;
    default:  // anything
      a = std::ldexp(unit(random), exponent(random));
      b = std::ldexp(unit(random), exponent(random));
      break;
    }
    ExpectLiteralEnds(a, b, n);
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

TEST(PartitionEndsTest, HalfwaySumsBelowThe64BitGridRoundTwice) {
  // width = u/2 plus a tail below the 64-bit grid of the sums: rounded to 64 bits first the
  // sum lies exactly halfway and goes to the even double, not up as one rounding would.
  const long double u = std::ldexp(1.0L, -52);
  const long double width = u / 2 + std::ldexp(1.0L, -70);
  TPartitionEnds even(1.0 + std::ldexp(1.0, -51), width);  // an even end: it stays
  EXPECT_EQ(EndsOf(even, 100), std::vector<double>(100, 1.0 + std::ldexp(1.0, -51)));
  TPartitionEnds odd(1.0 + std::ldexp(1.0, -52), width);  // an odd end: one step up, then it stays
  EXPECT_EQ(EndsOf(odd, 100), std::vector<double>(100, 1.0 + std::ldexp(1.0, -51)));
}

TEST(PartitionEndsTest, AStoppedWalkGoesOnWhereItStopped) {
  const long double width = 2.0L / 1000;
  TPartitionEnds whole(0, width), pieces(0, width);
  const std::vector<double> expected = EndsOf(whole, 1000);
  std::vector<double> produced;
  // Stop after every 7th end, as a cancelled bar loop would, and go on.
  while (produced.size() < 1000) {
    int taken = 0;
    pieces.ForEach(1000 - static_cast<std::int64_t>(produced.size()), [&](std::int64_t, double end) {
      produced.push_back(end);
      return ++taken < 7;
    });
  }
  EXPECT_EQ(produced, expected);
}

// SkipBefore against the literal ends: from wherever the walk stands, with thresholds on an
// end, just before or after one, and beyond the last, in both directions, through runs and
// across binade edges and zero.
TEST(PartitionEndsTest, SkipBeforeStopsAtTheFirstEndAtOrPastTheThreshold) {
  const double u = std::ldexp(1.0, -52);
  const struct { double A, B; std::int64_t N; } Cases[] = {
      {0, 2, 200000},  {2, 0, 200000},  {-1, 1, 99999},   {1e15, 1e15 + 100, 3000}, {1.5, 1.5, 1000},
      {1, 1 + 1.5 * 3000 * u, 3000},    {0, 1e4, 500000}, {-3e-300, 5e-300, 1000},  {-1.7e308, 1.7e308, 1001},
      {1e-310, 2e-310, 100000},         {0, 3e-308, 200000},
  };
  std::mt19937_64 random(11);
  for (const auto& c : Cases) {
    const long double width = (static_cast<long double>(c.B) - c.A) / static_cast<long double>(c.N);
    const bool increasing = width >= 0;
    std::vector<double> literal;
    double end = c.A;
    for (std::int64_t k = 1; k <= c.N; ++k) literal.push_back(end = static_cast<double>(end + width));
    auto before = [&](double x, double threshold) { return increasing ? x < threshold : x > threshold; };
    TPartitionEnds ends(c.A, width);
    std::int64_t done = 0;
    while (done < c.N) {
      const std::int64_t left = c.N - done;
      const std::int64_t target = done + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::min<std::int64_t>(left, 50000)));
      double threshold = literal[target];
      switch (random() % 4) {
      case 0: threshold = std::nextafter(threshold, increasing ? -INFINITY : INFINITY); break;
      case 1: threshold = std::nextafter(threshold, increasing ? INFINITY : -INFINITY); break;
      case 2: if (random() % 8 == 0) threshold = increasing ? INFINITY : -INFINITY; break;
      default: break;
      }
      const std::int64_t limit = 1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(left));
      std::int64_t expected = 0;
      while (expected < limit && before(literal[done + expected], threshold)) ++expected;
      const std::int64_t skipped = ends.SkipBefore(threshold, increasing, limit);
      ASSERT_EQ(skipped, expected) << "[" << c.A << "; " << c.B << "] n " << c.N << " from " << done;
      done += skipped;
      if (done > 0) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ends.Current()), std::bit_cast<std::uint64_t>(literal[done - 1]));
      }
      if (done < c.N && random() % 2 == 0) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ends.Next()), std::bit_cast<std::uint64_t>(literal[done]));
        ++done;
      }
    }
  }
}

}  // namespace
