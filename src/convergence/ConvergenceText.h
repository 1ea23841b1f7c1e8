#pragma once
// The table of the window "Konvergenz" as text: the cells as the user reads them, the
// tab-separated text the window copies (a spreadsheet pastes it as numbers), the CSV file of
// the command line (semicolons, decimal commas, UTF-8, as German spreadsheets read it), the
// measured orders and the answer to the tolerance question.

#include <optional>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "convergence/SmallestPartCount.h"

// The columns in the order the table shows them; the distance columns only with an integral.
enum TConvergenceColumn {
  ccPartCount,
  ccUpper,
  ccLower,
  ccMidpoint,
  ccRandom,
  ccDifference,
  ccDistanceUpper,
  ccDistanceLower,
  ccDistanceMidpoint,
  ccDistanceRandom,
};
inline constexpr int ConvergenceColumnCount = 10;
// Columns without the distances.
inline constexpr int ConvergenceSumColumnCount = 6;

inline constexpr const char* ConvergenceHeaders[ConvergenceColumnCount] = {
    "n",
    "Obersumme",
    "Untersumme",
    "Intervallmitten",
    "Zufallsstellen",
    "Obersumme - Untersumme",
    "|Obersumme - Integral|",
    "|Untersumme - Integral|",
    "|Intervallmitten - Integral|",
    "|Zufallsstellen - Integral|",
};

// The measured order of a kind that the rows leave undetermined.
inline constexpr const char* NoOrderText = "nicht bestimmbar";

// The text of one cell: n in decimal digits; a sum and the difference as the result line
// shows them without "= " ("6,25"); a distance with four significant digits ("8,594E-3",
// "0"). A cell of an overflowed sum, and the difference and the distance that depend on it,
// read "Gleitkommaüberlauf"; a distance without an integral is empty.
std::string ConvergenceCellText(const TConvergenceRow& row, TConvergenceColumn column);

// A distance with four significant digits, trailing zeros dropped, in the scientific form of
// the general number format with a decimal comma: 0.0085944 -> "8,594E-3", 0.5 -> "5E-1".
std::string DistanceText(long double distance);

// The header line and one line per row, the cells separated by tabs, every line ending with
// "\n"; the distance columns where withDistances is true. What the window copies.
std::string ConvergenceTabText(const std::vector<TConvergenceRow>& rows, bool withDistances);

// The header "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme"
// and one line per row with those six cells, separated by semicolons, every line ending with
// "\n"; UTF-8 without a byte order mark. What --table writes.
std::string ConvergenceCsv(const std::vector<TConvergenceRow>& rows);

// A measured order with two decimals and a decimal comma ("1,98"), or NoOrderText.
std::string ConvergenceOrderText(std::optional<double> order);

// The answer to the tolerance question in one or two sentences, for example
// "Kleinstes n mit Obersumme - Untersumme < 0,01: n = 172 (Obersumme - Untersumme =
// 0,0099900209; bei n = 171: 0,0100484317)."; tolerance written in the general number format
// with a decimal comma. Empty for a cancelled search.
std::string ToleranceAnswerText(const TToleranceAnswer& answer, long double tolerance);
