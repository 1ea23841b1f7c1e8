// The table as text: the cells, the tab-separated text the window copies and the CSV file of
// the command line, byte for byte; the measured orders and the distances as they are written.

#include "convergence/ConvergenceCells.h"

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
// an overflowed sum with its difference and distance, a distance of 0 and a missing one, and
// an odd n without Simpson's rule.
std::vector<TConvergenceRow> SampleRows() {
  TConvergenceRow first;
  first.PartCount = 2;
  first.Sums = {Value(7), Value(3), Value(5.5L), Value(-4.0L / 3), Value(5), Value(16.0L / 3)};
  first.HasSimpson = true;
  first.Difference = 4;
  first.Distances = {1.0L / 3, 0.0085944L, 0.0L, 123456.0L, 1.0L / 3, 2.5e-11L};
  TConvergenceRow second;
  second.PartCount = 1001;
  second.Sums = {Overflowed(), Value(1e20L), Value(2.5L), Value(0), Overflowed(), Value(1)};
  second.Distances = {std::nullopt, 1e-300L, 2.5e-14L, std::nullopt, std::nullopt, 1e-3L};
  return {first, second};
}

TEST(ConvergenceCells, CsvForSpreadsheetsWithSemicolonsAndDecimalCommas) {
  EXPECT_EQ(ConvergenceCsv(SampleRows()),
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;Sehnentrapezregel;"
            "Keplersche Fassregel\n"
            "2;7;3;5,5;-1,3333333333;4;5;5,3333333333\n"
            "1001;Gleitkomma\xC3\xBC" "berlauf;1E20;2,5;0;Gleitkomma\xC3\xBC" "berlauf;Gleitkomma\xC3\xBC" "berlauf;\n");
  EXPECT_EQ(ConvergenceCsv({}), "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;"
                                "Sehnentrapezregel;Keplersche Fassregel\n");
}

TEST(ConvergenceCells, TabTextWithAndWithoutDistances) {
  EXPECT_EQ(ConvergenceTabText(SampleRows(), false),
            "n\tObersumme\tUntersumme\tIntervallmitten\tZufallsstellen\tObersumme - Untersumme\t"
            "Sehnentrapezregel\tKeplersche Fassregel\n"
            "2\t7\t3\t5,5\t-1,3333333333\t4\t5\t5,3333333333\n"
            "1001\tGleitkomma\xC3\xBC" "berlauf\t1E20\t2,5\t0\tGleitkomma\xC3\xBC" "berlauf\t"
            "Gleitkomma\xC3\xBC" "berlauf\t\n");
  EXPECT_EQ(ConvergenceTabText(SampleRows(), true),
            "n\tObersumme\tUntersumme\tIntervallmitten\tZufallsstellen\tObersumme - Untersumme\t"
            "Sehnentrapezregel\tKeplersche Fassregel\t"
            "|Obersumme - Integral|\t|Untersumme - Integral|\t|Intervallmitten - Integral|\t|Zufallsstellen - Integral|\t"
            "|Sehnentrapezregel - Integral|\t|Keplersche Fassregel - Integral|\n"
            "2\t7\t3\t5,5\t-1,3333333333\t4\t5\t5,3333333333\t0,3333\t0,008594\t0\t123500\t0,3333\t2,5E-11\n"
            "1001\tGleitkomma\xC3\xBC" "berlauf\t1E20\t2,5\t0\tGleitkomma\xC3\xBC" "berlauf\t"
            "Gleitkomma\xC3\xBC" "berlauf\t\tGleitkomma\xC3\xBC" "berlauf\t1E-300\t2,5E-14\t\t"
            "Gleitkomma\xC3\xBC" "berlauf\t\n");
}

TEST(ConvergenceCells, ComputedRowsAsTheResultLinesShowThem) {
  const TConvergenceTable table =
      ComputeConvergenceTable({.Term = "4-x^2", .A = 0, .B = 2, .Largest = 4, .Integral = std::nullopt});
  ASSERT_EQ(table.Rows.size(), 2u);
  // n = 2 with five samples: upper 4 and 3, lower 3 and 0, midpoints 3,75 and 1,75; the
  // trapezoids over the ends 4, 3, 0; Simpson's rule exact for a parabola, 16/3.
  const std::string random2 = SumValueText(table.Rows[0].Sum(skRandom).Value);
  const std::string random4 = SumValueText(table.Rows[1].Sum(skRandom).Value);
  EXPECT_EQ(ConvergenceCsv(table.Rows),
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;Sehnentrapezregel;"
            "Keplersche Fassregel\n"
            "2;7;3;5,5;" + random2 + ";4;5;5,3333333333\n"
            "4;6,25;4,25;5,375;" + random4 + ";2;5,25;5,3333333333\n");
}

// One form for every distance: a plain decimal with four significant digits, an exponent only
// where the decimal would start with more than three zeros after the comma.
TEST(ConvergenceCells, DistancesWithFourSignificantDigits) {
  const struct { long double Distance; const char* Text; } Cases[] = {
      {0.0085944L, "0,008594"},
      {0.5L, "0,5"},              // trailing zeros dropped
      {1, "1"},
      {1.0L / 6, "0,1667"},
      {5.0L / 3, "1,667"},        // was "1,667E0" beside plain sums
      {10, "10"},                 // was "1E1"
      {123456, "123500"},
      {9.99951L, "10"},           // the rounding carries into the next digit
      {0.00012346L, "0,0001235"}, // three zeros after the comma: still plain
      {0.000012345L, "1,235E-5"},
      {6.668e-11L, "6,668E-11"},
      {0, "0"},
      {1e-4000L, "1E-4000"},      // far below the doubles
      {2.5e20L, "2,5E20"},
  };
  for (const auto& c : Cases) EXPECT_EQ(DistanceText(c.Distance), c.Text) << c.Text;
}

// The copy and the file name their task above the table and hold the same columns; the file
// quotes the cells that hold its separator.
TEST(ConvergenceCells, ExportsNameTheTaskAboveTheSameColumns) {
  const TTableTask task{.Term = "4-x^2", .A = 0, .B = 2, .Integral = "5,3333333333   (Fehler höchstens 1E-15)"};
  const std::string block = ConvergenceTabText(SampleRows(), true);
  EXPECT_EQ(ConvergenceExportText(task, SampleRows(), true, '\t'),
            "f(x) = 4-x^2\n[a; b] = [0; 2]\nIntegral von a bis b: 5,3333333333   (Fehler höchstens 1E-15)\n\n" + block);
  std::string csvBlock = block;
  for (char& c : csvBlock)
    if (c == '\t') c = ';';
  EXPECT_EQ(ConvergenceExportText(task, SampleRows(), true, ';'),
            "f(x) = 4-x^2\n\"[a; b] = [0; 2]\"\nIntegral von a bis b: 5,3333333333   (Fehler höchstens 1E-15)\n\n" +
                csvBlock);
  const TTableTask odd{.Term = "x;\"1", .A = -1.5, .B = 0.25, .Integral = "existiert nicht"};
  EXPECT_EQ(ConvergenceExportText(odd, {}, false, ';'),
            "\"f(x) = x;\"\"1\"\n\"[a; b] = [-1,5; 0,25]\"\nIntegral von a bis b: existiert nicht\n\n"
            "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;Sehnentrapezregel;"
            "Keplersche Fassregel\n");
}

TEST(ConvergenceCells, OrdersWithTwoDecimals) {
  const struct { std::optional<double> Order; const char* Text; } Cases[] = {
      {1.0030, "1,00"}, {1.9997, "2,00"}, {1.63281, "1,63"}, {-0.001, "0,00"}, {std::nullopt, "nicht bestimmbar"},
  };
  for (const auto& c : Cases) EXPECT_EQ(ConvergenceOrderText(c.Order), c.Text) << c.Text;
}

TEST(ConvergenceCells, ToleranceAnswerForAFallingIntervalUsesTheSize) {
  TToleranceAnswer answer;
  answer.Outcome = TToleranceOutcome::Found;
  answer.PartCount = 2;
  answer.Difference = -0.5L;
  EXPECT_EQ(ToleranceAnswerText(answer, 0.6L),
            "Kleinstes n mit |Obersumme - Untersumme| < 0,6: n = 2 (Obersumme - Untersumme = -0,5).");
}

} // namespace
