/*
 * Turns the rows of the convergence table and the answer of a tolerance search into display and
 * export text. The tab, CSV and export texts all run through Lines and Line to
 * ConvergenceCellText, so a value reads the same in each of them. Numbers carry a decimal comma,
 * which is why the CSV separates its cells with semicolons. The functions keep no state and can be
 * called in any order.
 */
#include "convergence/ConvergenceCells.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "sums/DecimalComma.h"
#include "sums/SumValueText.h"
#include "platform/ExtendedCharConv.h"
#include "platform/NumberText.h"
#include "platform/PlatformTexts.h"

namespace {


// The cells of a row up to count columns, each followed by separator except the last.
std::string Line(const TConvergenceRow* row, int count, char separator) {
  // A null row stands for the heading line, so headings and values share one loop and cannot
  // differ in column count.
  std::string line;
  for (int column = 0; column < count; ++column) {
    if (column > 0) line += separator;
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

// Rounds to four significant digits by way of the scientific form, then places the point itself:
// 0.0123456 becomes 1.235e-02 and is shown as 0,01235.
std::string DistanceText(long double distance) {
  if (distance == 0) return "0";
  // Infinity and NaN have no exponent for the steps below to take apart.
  if (!std::isfinite(distance)) return PointToComma(FloatToStr(distance));
  char buffer[64];
  const auto end = ExtendedToChars(buffer, buffer + sizeof buffer, distance, std::chars_format::scientific, 3).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string_view digits = text.substr(e + 1);
  // from_chars accepts a minus sign but no plus, and would leave the exponent at 0.
  if (digits.front() == '+') digits.remove_prefix(1);
  int exponent = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  // The four significant digits, rounded as the scientific form rounded them.
  std::string significant;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') significant += c;
  const auto dropTrailingZeros = [](std::string number) {
    // Without a point the zeros belong to the integer part and must stay.
    if (number.find('.') == std::string::npos) return number;
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number;
  };
  std::string plain;
  // Plain notation covers exponents -4 to 14; outside it 0.00001234 reads 1,234E-5.
  if (exponent < -4 || exponent >= 15) {
    plain = dropTrailingZeros(significant.substr(0, 1) + "." + significant.substr(1)) + "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    plain = dropTrailingZeros("0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant);
  } else if (exponent < 3) {
    // The point follows exponent + 1 digits: 1234 with exponent 2 gives 123.4.
    const std::size_t point = static_cast<std::size_t>(exponent) + 1;
    plain = dropTrailingZeros(significant.substr(0, point) + "." + significant.substr(point));
  } else {
    // All four digits lie before the point here, and zeros fill the places lost to rounding:
    // 12345678 gives 12350000.
    plain = significant + std::string(static_cast<std::size_t>(exponent - 3), '0');
  }
  return PointToComma((negative ? "-" : "") + plain);
}

std::string ConvergenceCellText(const TConvergenceRow& row, TConvergenceColumn column) {
  switch (column) {
  case ccPartCount: return std::to_string(row.PartCount);
  case ccUpper:
  case ccLower:
  case ccMidpoint:
  // The offset from ccUpper is the index into Sums, so these columns must keep the order of the
  // stored sums.
  case ccRandom: return SumCell(row.Sums[static_cast<std::size_t>(column - ccUpper)]);
  case ccDifference: return row.Difference ? SumValueText(*row.Difference) : OverflowText;
  case ccTrapezoid: return SumCell(row.Sum(TrapezoidRule));
  case ccSimpson: return row.HasSimpson ? SumCell(row.Sum(SimpsonRule)) : "";
  case ccDistanceUpper:
  case ccDistanceLower:
  case ccDistanceMidpoint:
  case ccDistanceRandom:
  case ccDistanceTrapezoid:
  case ccDistanceSimpson: {
    // One offset indexes both Distances and Sums, so the distance columns must follow the order of
    // the sums.
    const std::size_t k = static_cast<std::size_t>(column - ccDistanceUpper);
    // Rule numbers run one ahead of this offset, hence the - 1.
    if (k == SimpsonRule - 1 && !row.HasSimpson) return "";
    if (row.Distances[k]) return DistanceText(*row.Distances[k]);
    // A missing distance shows the overflow text only if its sum overflowed; otherwise the cell
    // stays empty.
    return row.Sums[k].Outcome == TSumOutcome::Overflow ? OverflowText : "";
  }
  }
  return "";
}

std::string ConvergenceTabText(const std::vector<TConvergenceRow>& rows, bool withDistances) {
  return Lines(rows, withDistances ? ConvergenceColumnCount : ConvergenceSumColumnCount, '\t');
}

std::string ConvergenceCsv(const std::vector<TConvergenceRow>& rows) {
  return Lines(rows, ConvergenceSumColumnCount, ';');
}

std::string ConvergenceExportText(const TTableTask& task, const std::vector<TConvergenceRow>& rows, bool withDistances,
                                  char separator) {
  // Makes a heading text fit one cell. Tab-separated text has no quoting here, so tabs and line
  // breaks become spaces; otherwise a text with a semicolon, quote or line break is quoted and its
  // inner quotes doubled: a"b becomes "a""b".
  const auto cell = [separator](std::string text) {
    if (separator == '\t') {
      for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
      return text;
    }
    if (text.find_first_of(";\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  std::string text = cell("f(x) = " + PointToComma(task.Term)) + "\n";
  // The semicolons in this text mean that the CSV form is always quoted.
  text += cell("[a; b] = [" + GeneralText(task.A) + "; " + GeneralText(task.B) + "]") + "\n";
  text += cell("Integral von a bis b: " + task.Integral) + "\n\n";
  return text + Lines(rows, withDistances ? ConvergenceColumnCount : ConvergenceSumColumnCount, separator);
}

std::string ConvergenceOrderText(std::optional<double> order) {
  return order ? PointToComma(FormatFloat("0.00", *order)) : NoOrderText;
}

std::string ToleranceAnswerText(const TToleranceAnswer& answer, long double tolerance) {
  // Where the interval runs from right to left the difference is negative; its size counts.
  const std::string name = answer.Difference < 0 ? std::string("|") + DifferenceName + "|" : DifferenceName;
  const std::string limit = GeneralText(tolerance);
  // Stays empty for a monotone difference, so it can be appended without a further test.
  const std::string unsteady = answer.Monotone ? "" : UnsteadyDifferenceText;
  switch (answer.Outcome) {
  case TToleranceOutcome::Found:
    return SmallestPartCountFoundText(name, limit, answer.PartCount, SumValueText(answer.Difference),
                                      answer.DifferenceBefore ? SumValueText(*answer.DifferenceBefore) : "") +
           unsteady;
  case TToleranceOutcome::NotReached:
    // A count of 0 means there is no part count to name, so the sentence does without one.
    if (answer.PartCount == 0) return NeverBelowText(name, limit);
    return NotBelowUpToText(answer.PartCount, name, limit, SumValueText(answer.Difference)) + unsteady;
  case TToleranceOutcome::Overflow:
    return OverflowAtText(OverflowText, answer.PartCount);
  case TToleranceOutcome::TimedOut: {
    const std::string seconds = GeneralText(answer.TimeLimitSeconds);
    // Reached is tested first: a search that ran out of time may still have a count that meets the
    // tolerance, and that is reported as such.
    if (answer.Reached)
      return SearchStoppedReachedText(seconds, answer.PartCount, name, limit, SumValueText(answer.Difference)) +
             unsteady;
    if (answer.PartCount == 0) return SearchStoppedBeforeAnyText(seconds);
    return SearchStoppedNotBelowText(seconds, answer.PartCount, name, limit, SumValueText(answer.Difference)) +
           unsteady;
  }
  case TToleranceOutcome::NoIntegral: return NoIntegralNeverBelowText(name, limit);
  case TToleranceOutcome::Cancelled: return "";
  }
  return "";
}
