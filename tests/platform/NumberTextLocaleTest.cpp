#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Switches the C locale to German (decimal comma) for one test and restores it afterwards.
class GermanLocaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    Previous = std::setlocale(LC_ALL, nullptr);
    // The Linux name, then the Windows name of the same locale.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german) german = std::setlocale(LC_ALL, "German_Germany.1252");
    ASSERT_NE(german, nullptr) << "de_DE.UTF-8 missing: run scripts/setup.sh";
    // The switch must really change how the C library reads numbers, else the test is vacuous.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::strtod("2,5", nullptr), 2.5);
  }
  void TearDown() override { std::setlocale(LC_ALL, Previous.c_str()); }

  std::string Previous;
};

TEST_F(GermanLocaleTest, ConversionsKeepTheDecimalPoint) {
  EXPECT_EQ(StrToFloat("2.5"), 2.5);
  EXPECT_EQ(StrToFloat(" -1.25e1 "), -12.5);
  double value = 7;
  EXPECT_FALSE(TryStrToFloat("2,5", value));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(StrToInt(" 7"), 7);
  EXPECT_EQ(FloatToStr(-0.25L), "-0.25");
  EXPECT_EQ(FloatToStr(-2.5e-8L), "-2.5E-8");
  EXPECT_EQ(FormatFloat("0.##########", 6.25L), "6.25");
  EXPECT_EQ(FormatFloat("0.##########", -4.0L / 3), "-1.3333333333");
  EXPECT_EQ(FormatFloat("0.##########", 1234567.5L), "1234567.5");
}

} // namespace
