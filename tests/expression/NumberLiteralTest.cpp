/*
 * Feeds decimal texts to LiteralToValue and compares the long double it writes, bit for bit, with
 * the expected one; the boolean result is false only for the texts whose magnitude is too large.
 * Expected values come from compiler literals and limits, from std::ldexp with a round trip
 * through std::to_chars, and from exact halfway texts built with big-integer arithmetic. The
 * limits used are those of the 80-bit extended format, whose smallest subnormal is 2^-16445. The
 * tests share no state, so their order is free.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "expression/NumberLiteral.h"

namespace {

// Ten bytes carry the 80-bit value; the rest of a long double is padding with no defined content.
// Unlike ==, this tells -0 from 0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(NumberLiteral, ConvertsToTheNearestValue) {
  // Underflow counts as success and keeps the sign, so -1e-5000 gives -0. The exponents of 21
  // nines exceed 64 bits, yet zero digits still give zero.
  const struct {
    const char* Literal;
    long double Expected;
  } Cases[] = {
      {"0", 0.0L},
      {"-0", -0.0L},
      {"007", 7.0L},
      {"2.5e-3", 2.5e-3L},
      {"-2.5E+3", -2500.0L},
      {"0.1", 0.1L},
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
      {"1e4932", 1e4932L},
      {"1.18973149535723176502e4932", LDBL_MAX},
      {"3.36210314311209350626e-4932", LDBL_MIN},
      {"0e999999999999999999999", 0.0L},
      {"1e-999999999999999999999", 0.0L},
      {"1e-5000", 0.0L},
      {"-1e-5000", -0.0L},
      {"1e-4940", 1e-4940L},                   // subnormal
      {"-1e-4940", -1e-4940L},
      {"3.6451995318824746025e-4951", LDBL_TRUE_MIN},
      {"1.83e-4951", LDBL_TRUE_MIN},           // just above half the smallest subnormal
      {"1.82e-4951", 0.0L},                    // just below
      {"1.68105157155604675313e-4932", LDBL_MIN / 2},
  };
  for (const auto& c : Cases) {
    // A start value that no case expects shows that even a zero result was really written.
    long double value = 12345;
    EXPECT_TRUE(LiteralToValue(c.Literal, value)) << c.Literal;
    EXPECT_TRUE(SameBits(value, c.Expected)) << c.Literal << " gave " << static_cast<double>(value);
  }
}

TEST(NumberLiteral, TooLargeForTheFormat) {
  // Size depends on digits and exponent together: 123456789e4925 is about 1.23e4933, and
  // 0.0001e4937 is 1e4933.
  const char* Literals[] = {"1.19e4932", "-1.19e4932", "1e5000", "1e999999999999999999999",
                            "123456789e4925", "0.0001e4937"};
  for (const char* literal : Literals) {
    long double value = 12345;
    EXPECT_FALSE(LiteralToValue(literal, value)) << literal;
  }
  long double value = 0;
  EXPECT_FALSE(LiteralToValue("1" + std::string(1 << 20, '0'), value));
}

// Every subnormal value comes back from its shortest decimal text and from a long one.
TEST(NumberLiteral, SubnormalsRoundTrip) {
  // Each n stays below 2^63, because 2^63 * 2^-16445 = 2^-16382 is already LDBL_MIN, the first
  // normal value.
  const std::uint64_t Multiples[] = {1, 2, 3, 5, 12345, 999999937, (1ULL << 40) + 7, (1ULL << 62) - 1,
                                     (1ULL << 63) - 1};
  for (std::uint64_t n : Multiples) {
    for (long double sign : {1.0L, -1.0L}) {
      const long double expected = sign * std::ldexp(static_cast<long double>(n), -16445);
      // -1 selects the shortest text; 40 and 200 are digits after the point.
      for (int precision : {-1, 40, 200}) {
        char buffer[512];
        const auto result = precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, expected)
                                          : std::to_chars(buffer, buffer + sizeof buffer, expected,
                                                          std::chars_format::scientific, precision);
        const std::string text(buffer, result.ptr);
        long double value = 0;
        EXPECT_TRUE(LiteralToValue(text, value)) << text;
        EXPECT_TRUE(SameBits(value, expected)) << text;
      }
    }
  }
}

// The exact decimal text of k * 2^-16446 = k * 5^16446 * 10^-16446 (odd k: halfway between
// two subnormals), as an integer and an exponent.
std::string HalfwayText(unsigned k) {
  constexpr std::uint64_t Base = 1'000'000'000;
  std::vector<std::uint64_t> limbs{k}; // least significant first
  auto multiply = [&](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t v = limb * factor + carry;
      limb = v % Base;
      carry = v / Base;
    }
    // A carry can reach 1220703124, more than one limb holds, so it may need two.
    for (; carry; carry /= Base) limbs.push_back(carry % Base);
  };
  // 16446 = 13 * 1265 + 1, so 1265 large steps and one single 5 remain.
  for (int i = 0; i < 16446 / 13; ++i) multiply(1220703125); // 5^13
  for (int i = 0; i < 16446 % 13; ++i) multiply(5);
  std::string text = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    // Lower limbs need their leading zeros: limbs 7 and 12 read 12000000007.
    text += std::string(9 - part.size(), '0') + part;
  }
  return text + "e-16446";
}

TEST(NumberLiteral, HalfwaySubnormalsRoundToEven) {
  const long double smallest = LDBL_TRUE_MIN;
  const struct {
    unsigned Halves;     // the literal is Halves * 2^-16446, exactly
    const char* Nudge;   // appended to the digits before the exponent
    long double Expected;
  } Cases[] = {
      {1, "", 0.0L},                 // 0.5 -> 0 (even)
      {3, "", 2 * smallest},         // 1.5 -> 2
      {5, "", 2 * smallest},         // 2.5 -> 2
      {7, "", 4 * smallest},         // 3.5 -> 4
      {1, ".000001", smallest},      // a hair above 0.5 -> 1
      {5, ".0000000001", 3 * smallest},
  };
  for (const auto& c : Cases) {
    std::string text = HalfwayText(c.Halves);
    // The nudge becomes a fraction behind some 11,500 integer digits, so dropping late digits
    // would turn it back into a tie.
    text.insert(text.find('e'), c.Nudge);
    long double value = -1;
    ASSERT_TRUE(LiteralToValue(text, value)) << c.Halves << c.Nudge;
    EXPECT_TRUE(SameBits(value, c.Expected)) << c.Halves << c.Nudge;
  }
}

TEST(NumberLiteral, MegabyteOfDigits) {
  long double value = 0;
  EXPECT_TRUE(LiteralToValue("0." + std::string(1 << 20, '0') + "1", value));
  EXPECT_TRUE(SameBits(value, 0.0L));
  // A subnormal written with a megabyte of digits.
  std::string subnormal = "3.6451995318824746025" + std::string(1 << 20, '0') + "1e-4951";
  EXPECT_TRUE(LiteralToValue(subnormal, value));
  EXPECT_TRUE(SameBits(value, LDBL_TRUE_MIN));
}

} // namespace
