#pragma once
// The cells of the table of the window "Konvergenz" as the user reads them, and the table as
// text: the tab-separated text the window copies (a spreadsheet pastes it as numbers), the
// CSV file of the command line (semicolons, decimal commas, UTF-8, as German spreadsheets
// read it), the measured orders and the answer to the tolerance question. The words are in
// ConvergenceTableTexts.h.

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "convergence/ConvergenceTableTexts.h"
#include "convergence/SmallestPartCount.h"

// The columns in the order the table shows them; the distance columns only with an integral.
enum TConvergenceColumn {
  ccPartCount,
  ccUpper,
  ccLower,
  ccMidpoint,
  ccRandom,
  ccDifference,
  ccTrapezoid,
  ccSimpson,
  ccDistanceUpper,
  ccDistanceLower,
  ccDistanceMidpoint,
  ccDistanceRandom,
  ccDistanceTrapezoid,
  ccDistanceSimpson,
};
inline constexpr int ConvergenceColumnCount = 14;
// Columns without the distances.
inline constexpr int ConvergenceSumColumnCount = 8;

static_assert(std::size(ConvergenceHeaders) == ConvergenceColumnCount);

// The text of one cell: n in decimal digits; a sum and the difference as the result line
// shows them without "= " ("6,25"); a distance with four significant digits ("8,594E-3",
// "0"). A cell of an overflowed sum, and the difference and the distance that depend on it,
// read "Gleitkommaüberlauf"; a distance without an integral is empty, and so are Simpson's
// rule and its distance for an odd n.
std::string ConvergenceCellText(const TConvergenceRow& row, TConvergenceColumn column);

// A distance with four significant digits, trailing zeros dropped, with a decimal comma: a plain
// decimal from 0,0001 on (0.0085944 -> "0,008594", 0.5 -> "0,5", 123456 -> "123500"), below it
// and from 10^15 on the scientific form of the general number format (6.668e-11 -> "6,668E-11").
std::string DistanceText(long double distance);

// The task a copied or saved table belongs to, as its first lines name it.
struct TTableTask {
  std::string Term;      // decimal-point form
  double A = 0;
  double B = 0;
  std::string Integral;  // the integral as the window shows it ("5,3333333333   (Fehler höchstens 1E-15)")
};

// The table as the window copies it (separator tab) and saves it (separator ';'): the lines
// "f(x) = …", "[a; b] = […; …]" and "Integral von a bis b: …", an empty line, then the header
// and the rows as ConvergenceTabText writes them, with the distance columns where
// withDistances. With ';' a cell holding ';' or '"' is quoted as CSV quotes it; with a tab,
// tabs and line breaks inside a cell become spaces. Every line ends with "\n".
std::string ConvergenceExportText(const TTableTask& task, const std::vector<TConvergenceRow>& rows, bool withDistances,
                                  char separator);

// The header line and one line per row, the cells separated by tabs, every line ending with
// "\n"; the distance columns where withDistances is true. What the window copies.
std::string ConvergenceTabText(const std::vector<TConvergenceRow>& rows, bool withDistances);

// The header "n;Obersumme;Untersumme;Intervallmitten;Zufallsstellen;Obersumme - Untersumme;
// Sehnentrapezregel;Keplersche Fassregel" and one line per row with those eight cells (the
// last one empty for an odd n), separated by semicolons, every line ending with
// "\n"; UTF-8 without a byte order mark. What --table writes.
std::string ConvergenceCsv(const std::vector<TConvergenceRow>& rows);

// A measured order with two decimals and a decimal comma ("1,98"), or NoOrderText.
std::string ConvergenceOrderText(std::optional<double> order);

// The answer to the tolerance question in one or two sentences, for example
// "Kleinstes n mit Obersumme - Untersumme < 0,01: n = 172 (Obersumme - Untersumme =
// 0,0099900209; bei n = 171: 0,0100484317)."; tolerance written in the general number format
// with a decimal comma. Empty for a cancelled search.
std::string ToleranceAnswerText(const TToleranceAnswer& answer, long double tolerance);
