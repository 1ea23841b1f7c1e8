/*
 * Turns rows, measured orders and tolerance answers into the text the user reads, with decimal
 * commas. Both table forms run through Lines and Line, which differ only in separator and column
 * count and take each cell from ConvergenceCellText, so a value reads the same in the copied text
 * and in the CSV. ToleranceAnswerText picks its sentence by the outcome of the search.
 */
#include "convergence/ConvergenceText.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "sums/DecimalComma.h"
#include "sums/SumValueText.h"
#include "platform/ExtendedCharConv.h"
#include "platform/NumberText.h"
#include "platform/PlatformTexts.h"

namespace {

constexpr const char* DifferenceName = "Obersumme - Untersumme";

// The cells of a row up to count columns, each followed by separator except the last.
std::string Line(const TConvergenceRow* row, int count, char separator) {
  std::string line;
  for (int column = 0; column < count; ++column) {
    if (column > 0) line += separator;
    // A null row stands for the header line, so headers and cells go through the same loop and
    // cannot differ in number or separators.
    line += row ? ConvergenceCellText(*row, static_cast<TConvergenceColumn>(column)) : ConvergenceHeaders[column];
  }
  return line + "\n";
}

std::string Lines(const std::vector<TConvergenceRow>& rows, int count, char separator) {
  std::string text = Line(nullptr, count, separator);
  for (const TConvergenceRow& row : rows) text += Line(&row, count, separator);
  return text;
}

std::string SumCell(const TPartitionSum& sum) {
  return sum.Outcome == TSumOutcome::Value ? SumValueText(sum.Value) : OverflowText;
}

std::string GeneralText(long double value) { return PointToComma(FloatToStr(value)); }

} // namespace

std::string DistanceText(long double distance) {
  // Without this exit zero would come out as "0E0".
  if (distance == 0) return "0";
  // Infinity and NaN have no exponent, which the splitting below depends on.
  if (!std::isfinite(distance)) return PointToComma(FloatToStr(distance));
  char buffer[64];
  // Three places after the point make four significant digits: 0.0085944 becomes "8.594e-03", and
  // the steps below turn that into "8,594E-3".
  const auto end = ExtendedToChars(buffer, buffer + sizeof buffer, distance, std::chars_format::scientific, 3).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  std::string mantissa(text.substr(0, e));
  while (mantissa.back() == '0') mantissa.pop_back();
  // Dropping the zeros of "5.000" leaves "5.", so the point goes too. The order matters: the zeros
  // must be gone before the point is the last character.
  if (mantissa.back() == '.') mantissa.pop_back();
  int exponent = 0;
  std::string_view digits = text.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus sign; with the plus left in, exponent would
  // stay 0.
  if (digits.front() == '+') digits.remove_prefix(1);
  // Reading the exponent as a number also drops its leading zero, "-03" becoming -3.
  std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  return PointToComma(mantissa) + "E" + std::to_string(exponent);
}

std::string ConvergenceCellText(const TConvergenceRow& row, TConvergenceColumn column) {
  switch (column) {
  case ccPartCount: return std::to_string(row.PartCount);
  case ccUpper:
  case ccLower:
  case ccMidpoint:
  // The four sum columns follow each other in the order of Sums, so the offset from ccUpper is the
  // index: ccRandom gives 3. Reordering the enum would show sums under the wrong header.
  case ccRandom: return SumCell(row.Sums[static_cast<std::size_t>(column - ccUpper)]);
  // A missing difference in a complete row means that the upper or lower sum overflowed.
  case ccDifference: return row.Difference ? SumValueText(*row.Difference) : OverflowText;
  case ccDistanceUpper:
  case ccDistanceLower:
  case ccDistanceMidpoint:
  case ccDistanceRandom: {
    const std::size_t k = static_cast<std::size_t>(column - ccDistanceUpper);
    if (row.Distances[k]) return DistanceText(*row.Distances[k]);
    // The distance is missing for one of two reasons: the sum overflowed, which the cell says, or
    // there is no integral, which leaves it empty.
    return row.Sums[k].Outcome == TSumOutcome::Overflow ? OverflowText : "";
  }
  }
  return "";
}

std::string ConvergenceTabText(const std::vector<TConvergenceRow>& rows, bool withDistances) {
  return Lines(rows, withDistances ? ConvergenceColumnCount : ConvergenceSumColumnCount, '\t');
}

std::string ConvergenceCsv(const std::vector<TConvergenceRow>& rows) {
  // Takes the sum columns only, so distances never reach the CSV even where the rows hold them.
  return Lines(rows, ConvergenceSumColumnCount, ';');
}

std::string ConvergenceOrderText(std::optional<double> order) {
  return order ? PointToComma(FormatFloat("0.00", *order)) : NoOrderText;
}

std::string ToleranceAnswerText(const TToleranceAnswer& answer, long double tolerance) {
  // Where the interval runs from right to left the difference is negative; its size counts.
  const std::string name = answer.Difference < 0 ? std::string("|") + DifferenceName + "|" : DifferenceName;
  const std::string limit = GeneralText(tolerance);
  const std::string unsteady =
      answer.Monotone ? "" : " Die Differenz fällt nicht stetig mit n: Das Ergebnis gilt für die geprüften n.";
  switch (answer.Outcome) {
  case TToleranceOutcome::Found: {
    // The value in parentheses keeps its sign even where name carries the bars of an absolute
    // value.
    std::string text = "Kleinstes n mit " + name + " < " + limit + ": n = " + std::to_string(answer.PartCount) + " (" +
                       DifferenceName + " = " + SumValueText(answer.Difference);
    // DifferenceBefore is optional; without it the sentence closes after the difference at n.
    if (answer.DifferenceBefore)
      text += "; bei n = " + std::to_string(answer.PartCount - 1) + ": " + SumValueText(*answer.DifferenceBefore);
    return text + ")." + unsteady;
  }
  case TToleranceOutcome::NotReached:
    // A PartCount of 0 marks the answer that holds for every n; any other count is the n up to
    // which the tolerance was not met.
    if (answer.PartCount == 0) return name + " wird für kein n kleiner als " + limit + ".";
    return "Bis n = " + std::to_string(answer.PartCount) + " wird " + name + " nicht kleiner als " + limit + " (" +
           DifferenceName + " = " + SumValueText(answer.Difference) + ")." + unsteady;
  case TToleranceOutcome::Overflow:
    return std::string(OverflowText) + " bei n = " + std::to_string(answer.PartCount) + ".";
  case TToleranceOutcome::Cancelled: return "";
  }
  return "";
}
