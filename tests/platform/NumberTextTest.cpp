#include "platform/NumberText.h"

#include "platform/ExtendedCharConv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

TEST(StrToFloatTest, AcceptedTexts) {
  const struct {
    const char* Text;
    double Expected;
  } Cases[] = {
      {"2.5", 2.5},
      {" 2 ", 2},                // blanks before and after
      {"   -0.75", -0.75},
      {"+3", 3},
      {"1e2", 100},
      {"1E2", 100},
      {"2.5e-3", 0.0025},
      {"-1.5E+2", -150},
      {"1.", 1},                 // digits without decimals
      {".5", 0.5},               // decimals without integer digits
      {"-.5", -0.5},
      {".", 0},                  // a lone decimal comma turned into "." counts as 0
      {"  .  ", 0},
      {"0", 0},
      {"007", 7},
      {"1e-5000", 0},            // below every range: 0, as in double precision
      {"0.0000001e-4950", 0},
      {"000e99999", 0},          // zero stays zero whatever the exponent
      {"0.0e-99999", 0},
      {"1.7976931348623157e308", DBL_MAX},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  for (const auto& c : Cases) {
    double value = -999;
    EXPECT_TRUE(TryStrToFloat(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Expected) << c.Text;
    EXPECT_EQ(StrToFloat(c.Text), c.Expected) << c.Text;
  }
}

TEST(StrToFloatTest, RefusedTextsLeaveTheValueAndThrowTheMessage) {
  const char* Cases[] = {
      "",          "   ",      "2.5.1",       "2,5",      "abc",     "1e",     "1e+",
      "e5",        "+",        "-",           "--1",      "+-1",     "1 2",    "1e2.5",
      "\t1",       "1\t",      "0x10",        "inf",      "nan",     "1e400",  "-1e400",
      "1.8e308",   "1e5000",   "12345678901234567890e300", "1,",
      ".e5",       "-.E1",
  };
  for (const char* text : Cases) {
    double value = 42;
    EXPECT_FALSE(TryStrToFloat(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << '"' << text << '"';
    try {
      StrToFloat(text);
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), std::string("'") + text + "' ist kein gültiger Gleitkommawert");
    }
  }
}

// The rule that field texts and the term's literals share once from_chars finds a number
// out of the 80-bit range: the place of its first significant digit decides.
TEST(OutOfRangeTest, FirstSignificantDigitDecides) {
  const struct {
    const char* Number;
    bool TooLarge;
  } Cases[] = {
      {"1e5000", true},          {"-1e5000", true},         {"0.0001e4940", true},
      {"12345678901234567890e4920", true},                  {"1e-5000", false},
      {"-0.0000123e-4940", false}, {"98765e-4960", false},  {"1.5E+5000", true},
  };
  for (const auto& c : Cases) EXPECT_EQ(OutOfRangeIsTooLarge(c.Number), c.TooLarge) << c.Number;
}

TEST(StrToFloatTest, NarrowsThroughExtendedPrecision) {
  // Just above the largest double, but rounding down to it: accepted.
  EXPECT_EQ(StrToFloat("1.797693134862315799e308"), DBL_MAX);
  // The sign of a negative zero is kept.
  EXPECT_TRUE(std::signbit(StrToFloat("-0")));
  // 0.1 read as 80 bits and narrowed gives the nearest double here.
  EXPECT_EQ(StrToFloat("0.1"), 0.1);
}

TEST(StrToIntTest, AcceptedTexts) {
  const struct {
    const char* Text;
    std::int32_t Expected;
  } Cases[] = {
      {"4", 4},
      {" 7", 7},                   // blanks before are allowed
      {"+12", 12},
      {"-3", -3},
      {"0", 0},
      {"0012", 12},
      {"$10", 16},
      {"x1f", 31},
      {"X1F", 31},
      {"0x10", 16},
      {"0XfF", 255},
      {"-$10", -16},               // the sign goes before the hexadecimal mark
      {"+0x10", 16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"-$80000000", -2147483647 - 1},
      {"00000000000000000000042", 42},
  };
  for (const auto& c : Cases) {
    std::int32_t value = -999;
    EXPECT_TRUE(TryStrToInt(c.Text, value)) << c.Text;
    EXPECT_EQ(value, c.Expected) << c.Text;
    EXPECT_EQ(StrToInt(c.Text), c.Expected) << c.Text;
  }
}

TEST(StrToIntTest, RefusedTextsLeaveTheValueAndThrowTheMessage) {
  const char* Cases[] = {
      "",       " ",        "4 ",     "2,5",    "2.5",         "abc",         "-",
      "+",      "$",        "0x",     "x",      "$-10",        "--1",         "1e2",
      "\t4",    "2147483648", "-2147483649", "$80000000", "$FFFFFFFF", "99999999999999999999",
      "0x1g",   "12a",      "- 1",
  };
  for (const char* text : Cases) {
    std::int32_t value = 42;
    EXPECT_FALSE(TryStrToInt(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << '"' << text << '"';
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), std::string("'") + text + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(FloatToStrTest, GeneralFormatWithFifteenDigits) {
  const struct {
    long double Value;
    const char* Expected;
  } Cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {1, "1"},
      {-0.25L, "-0.25"},
      {-0.01L, "-0.01"},
      {6.25L, "6.25"},
      {-1, "-1"},
      {0.1, "0.1"},                              // the double 0.1, widened
      {0.1L, "0.1"},
      {1.0L / 3, "0.333333333333333"},
      {-2.0L / 3, "-0.666666666666667"},
      {123456.789L, "123456.789"},
      {0.0001L, "0.0001"},                       // smallest fixed magnitude
      {0.00009999L, "9.999E-5"},
      {-2e-8L, "-2E-8"},
      {-2.5e-8L, "-2.5E-8"},
      {1.5e-300L, "1.5E-300"},
      {999999999999999.0L, "999999999999999"},   // largest fixed integer
      {1e15L, "1E15"},
      {999999999999999.9L, "1E15"},              // rounds up to 16 digits, so scientific
      {1234567890123456789.0L, "1.23456789012346E18"},
      {1.5e20L, "1.5E20"},
      {0.000099999999999999999L, "0.0001"},      // rounds up into the fixed range
      {100, "100"},
      {1e14L, "100000000000000"},
      {12345.678901234567L, "12345.6789012346"},
      {1e4000L, "1E4000"},                       // far beyond double, the value is 80-bit
  };
  for (const auto& c : Cases) EXPECT_EQ(FloatToStr(c.Value), c.Expected) << static_cast<double>(c.Value);
}

// An exact tie at the 15th significant digit rounds away from zero, as FormatFloat rounds;
// it rounded to even before. Values next to a tie round to nearest.
TEST(FloatToStrTest, ExactTiesRoundAwayFromZero) {
  const struct {
    long double Value;
    const char* Expected;
  } Cases[] = {
      {1000000000000005.0L, "1.00000000000001E15"},   // was "1E15"
      {-1000000000000005.0L, "-1.00000000000001E15"},
      {1000000000000004.875L, "1E15"},                // just below the tie
      {1000000000000005.125L, "1.00000000000001E15"},
      {999999999999998.5L, "999999999999999"},        // a tie at the units, odd/2
      {1.000030517578125L, "1.00003051757813"},       // 32769 / 2^15, a tie in the decimals
      {-1.000030517578125L, "-1.00003051757813"},
      {99999999999999950000.0L, "1E20"},              // the carry runs through every digit
      {1000000000000006.0L, "1.00000000000001E15"},   // no tie: nearest
  };
  for (const auto& c : Cases) EXPECT_EQ(FloatToStr(c.Value), c.Expected) << static_cast<double>(c.Value);
  EXPECT_EQ(FormatFloat("0.##########", 1000000000000005000.0L), "1.00000000000001E18");
  EXPECT_EQ(FormatFloat("0.##########", -1000000000000005000.0L), "-1.00000000000001E18");
}

TEST(FloatToStrTest, OtherNumbersOfDigits) {
  const struct {
    long double Value;
    int Digits;
    const char* Expected;
  } Cases[] = {
      {16.0L / 3, 20, "5.3333333333333333335"},         // all that 80 bits hold, and one digit more
      {0.785398163397448309615660845819875721L, 20, "0.78539816339744830963"},  // pi/4 rounded to 80 bits
      {-1, 20, "-1"},
      {2.5L, 20, "2.5"},                                  // trailing zeros dropped
      {1.5e-25L, 20, "1.5E-25"},
      {123456789012345678912.0L, 20, "1.2345678901234567891E20"},
      {12345678901234567891.0L, 20, "12345678901234567891"},  // fixed below 10^digits
      {0.0001L, 20, "0.0001"},
      {0.00123456L, 2, "0.0012"},
      {1234, 2, "1.2E3"},
      {0, 2, "0"},
  };
  for (const auto& c : Cases) EXPECT_EQ(FloatToStrDigits(c.Value, c.Digits), c.Expected) << c.Expected;
}

TEST(FloatToStrTest, OutwardNeverReadsBackBelowTheValue) {
  const struct {
    long double Value;
    int Digits;
    const char* Expected;
  } Cases[] = {
      {1.04e-19L, 2, "1.1E-19"},   // nearest would be 1.0E-19
      {1.1e-19L, 2, "1.1E-19"},    // the value of the text itself stays
      {4.4e-19L, 2, "4.4E-19"},
      {0.5L, 2, "0.5"},
      {0.00123L, 2, "0.0013"},
      {9.96L, 2, "10"},            // up past a power of ten
      {9.91e-5L, 3, "9.91E-5"},
      {9.911e-5L, 3, "9.92E-5"},
      {-2.01e-3L, 2, "-0.0021"},   // outward, away from zero
      {0, 2, "0"},
  };
  for (const auto& c : Cases) {
    const std::string text = FloatToStrOutward(c.Value, c.Digits);
    EXPECT_EQ(text, c.Expected) << c.Expected;
    long double back = 0;
    ExtendedFromChars(text.data() + (text[0] == '-'), text.data() + text.size(), back);
    EXPECT_GE(back, std::fabs(c.Value)) << text;
  }
}

TEST(FormatFloatTest, PatternWithTenOptionalDecimals) {
  const char* Pattern = "0.##########";
  const struct {
    long double Value;
    const char* Expected;
  } Cases[] = {
      {6.25L, "6.25"},
      {-4.0L / 3, "-1.3333333333"},
      {2.0L / 3, "0.6666666667"},
      {5, "5"},
      {0, "0"},
      {-0.0L, "0"},
      {0.5L, "0.5"},
      {-0.5L, "-0.5"},
      {1e-10L, "0.0000000001"},
      {4e-11L, "0"},
      {-1e-12L, "0"},                            // rounds to zero: no sign
      {-6e-11L, "-0.0000000001"},
      {0.99999999999L, "1"},                     // rounding carries into the integer digit
      {9.99999999996L, "10"},
      {1e17L, "100000000000000000"},
      {123456789012345678.0L, "123456789012345678"},
      {-1e17L, "-100000000000000000"},
      {1e18L, "1E18"},                           // general format from 10^18 on
      {-2.5e20L, "-2.5E20"},
      {1.0L / 2048, "0.0004882813"},             // exactly halfway: away from zero
      {-1.0L / 2048, "-0.0004882813"},
      {3.0L / 2048, "0.0014648438"},
      {5.0L / 2048, "0.0024414063"},
      {0.1, "0.1"},
      {1234.5L, "1234.5"},                       // no thousands separator
  };
  for (const auto& c : Cases) EXPECT_EQ(FormatFloat(Pattern, c.Value), c.Expected) << static_cast<double>(c.Value);
}

TEST(FormatFloatTest, RoundingUsesTheFullExtendedValue) {
  // Next to the halfway value 1/2048 = 0.00048828125 by one 80-bit unit. Narrowed to double
  // both would become the tie itself and print ...813.
  const long double tie = std::ldexp(1.0L, -11);
  EXPECT_EQ(FormatFloat("0.##########", tie - std::ldexp(1.0L, -75)), "0.0004882812");
  EXPECT_EQ(FormatFloat("0.##########", tie + std::ldexp(1.0L, -74)), "0.0004882813");
}

TEST(FormatFloatTest, OtherPatternsOfDigitPlaceholders) {
  const struct {
    const char* Pattern;
    long double Value;
    const char* Expected;
  } Cases[] = {
      {"0.00", 2.5L, "2.50"},      // "0" decimals are always written
      {"0.00", 0.125L, "0.13"},    // halfway: away from zero
      {"0", 2.5L, "3"},
      {"0", -0.4L, "0"},
      {"000", 7, "007"},
      {"#.##", 0.5L, ".5"},
  };
  for (const auto& c : Cases) EXPECT_EQ(FormatFloat(c.Pattern, c.Value), c.Expected) << c.Pattern;
  EXPECT_THROW(FormatFloat("#,##0.00", 1), std::invalid_argument);
}

} // namespace
