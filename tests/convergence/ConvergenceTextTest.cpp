// The table as text: the cells, the tab-separated text the window copies and the CSV file of
// the command line, byte for byte; the measured orders and the distances as they are written.

#include "convergence/ConvergenceText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sums/SumValueText.h"

namespace {

TPartitionSum Value(long double value) {
  TPartitionSum sum;
  sum.Value = value;
  return sum;
}

TPartitionSum Overflowed() {
  TPartitionSum sum;
  sum.Outcome = TSumOutcome::Overflow;
  return sum;
}

// Two rows with every kind of cell: plain values, a negative one, one in the general format,
// an overflowed sum with its difference and distance, a distance of 0 and a missing one.
std::vector<TConvergenceRow> SampleRows() {
  TConvergenceRow first;
  first.PartCount = 2;
  first.Sums = {Value(7), Value(3), Value(5.5L), Value(-4.0L / 3)};
  first.Difference = 4;
  first.Distances = {1.0L / 3, 0.0085944L, 0.0L, 123456.0L};
  TConvergenceRow second;
  second.PartCount = 1048576;
  second.Sums = {Overflowed(), Value(1e20L), Value(2.5L), Value(0)};
  second.Distances = {std::nullopt, 1e-300L, 2.5e-14L, std::nullopt};
  return {first, second};
}

TEST(ConvergenceText, CsvForSpreadsheetsWithSemicolonsAndDecimalCommas) {
  EXPECT_EQ(ConvergenceCsv(SampleRows()),
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme\n"
            "2;7;3;5,5;-1,3333333333;4\n"
            "1048576;Gleitkomma\xC3\xBC" "berlauf;1E20;2,5;0;Gleitkomma\xC3\xBC" "berlauf\n");
  EXPECT_EQ(ConvergenceCsv({}), "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme\n");
}

TEST(ConvergenceText, TabTextWithAndWithoutDistances) {
  EXPECT_EQ(ConvergenceTabText(SampleRows(), false),
            "n\tObersumme\tUntersumme\tIntervallmitten\tZufallsstellen\tObersumme - Untersumme\n"
            "2\t7\t3\t5,5\t-1,3333333333\t4\n"
            "1048576\tGleitkomma\xC3\xBC" "berlauf\t1E20\t2,5\t0\tGleitkomma\xC3\xBC" "berlauf\n");
  EXPECT_EQ(ConvergenceTabText(SampleRows(), true),
            "n\tObersumme\tUntersumme\tIntervallmitten\tZufallsstellen\tObersumme - Untersumme\t"
            "|Obersumme - Integral|\t|Untersumme - Integral|\t|Intervallmitten - Integral|\t|Zufallsstellen - Integral|\n"
            "2\t7\t3\t5,5\t-1,3333333333\t4\t3,333E-1\t8,594E-3\t0\t1,235E5\n"
            "1048576\tGleitkomma\xC3\xBC" "berlauf\t1E20\t2,5\t0\tGleitkomma\xC3\xBC" "berlauf\t"
            "Gleitkomma\xC3\xBC" "berlauf\t1E-300\t2,5E-14\t\n");
}

TEST(ConvergenceText, ComputedRowsAsTheResultLinesShowThem) {
  const TConvergenceTable table =
      ComputeConvergenceTable({.Term = "4-x^2", .A = 0, .B = 2, .Largest = 4, .Integral = std::nullopt});
  ASSERT_EQ(table.Rows.size(), 2u);
  // n = 2 with five samples: upper 4 and 3, lower 3 and 0, midpoints 3,75 and 1,75.
  const std::string random2 = SumValueText(table.Rows[0].Sum(skRandom).Value);
  const std::string random4 = SumValueText(table.Rows[1].Sum(skRandom).Value);
  EXPECT_EQ(ConvergenceCsv(table.Rows),
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme\n"
            "2;7;3;5,5;" + random2 + ";4\n"
            "4;6,25;4,25;5,375;" + random4 + ";2\n");
}

TEST(ConvergenceText, DistancesWithFourSignificantDigits) {
  const struct { long double Distance; const char* Text; } Cases[] = {
      {0.0085944L, "8,594E-3"},
      {0.5L, "5E-1"},           // trailing zeros dropped
      {1, "1E0"},
      {123456, "1,235E5"},
      {9.99951L, "1E1"},        // the rounding carries into the exponent
      {6.668e-11L, "6,668E-11"},
      {0, "0"},
      {1e-4000L, "1E-4000"},    // far below the doubles
  };
  for (const auto& c : Cases) EXPECT_EQ(DistanceText(c.Distance), c.Text) << c.Text;
}

TEST(ConvergenceText, OrdersWithTwoDecimals) {
  const struct { std::optional<double> Order; const char* Text; } Cases[] = {
      {1.0030, "1,00"}, {1.9997, "2,00"}, {1.63281, "1,63"}, {-0.001, "0,00"}, {std::nullopt, "nicht bestimmbar"},
  };
  for (const auto& c : Cases) EXPECT_EQ(ConvergenceOrderText(c.Order), c.Text) << c.Text;
}

TEST(ConvergenceText, ToleranceAnswerForAFallingIntervalUsesTheSize) {
  TToleranceAnswer answer;
  answer.Outcome = TToleranceOutcome::Found;
  answer.PartCount = 2;
  answer.Difference = -0.5L;
  EXPECT_EQ(ToleranceAnswerText(answer, 0.6L),
            "Kleinstes n mit |Obersumme - Untersumme| < 0,6: n = 2 (Obersumme - Untersumme = -0,5).");
}

} // namespace
