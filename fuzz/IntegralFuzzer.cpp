// Fuzz target: the integral with its bound, and the area, of any term on any interval.
//
// Input, as lines: the term (decimal-point form); a; b (read by TryStrToFloat, defaults 0 and
// 1); a line whose first byte asks for the area when odd. Checked: no crash, no sanitizer
// report, no exception; a value and its bound are finite and the bound is not negative, and
// the line the command line prints is the value, a tab and the bound with decimal commas, or
// one of the two verdicts. (Every computation has a budget of evaluations: it ends.)

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "NumberShape.h"
#include "integral/Integral.h"
#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"
#include "platform/FloatEnvironment.h"

namespace {

void CheckResult(const TIntegralResult& result, const std::string& what, const std::string& where) {
  if (result.Outcome != TIntegralOutcome::Value) {
    FUZZ_CHECK(result.Outcome != TIntegralOutcome::Cancelled, what + " cancelled without a flag, " + where);
    FUZZ_CHECK(IntegralLine(result) == IntegralVerdictText(result.Outcome), what + " verdict line, " + where);
    return;
  }
  FUZZ_CHECK(std::isfinite(result.Value), what + " value " + BitsText(result.Value) + ", " + where);
  FUZZ_CHECK(std::isfinite(result.Bound) && result.Bound >= 0, what + " bound " + BitsText(result.Bound) + ", " + where);
  const std::string line = IntegralLine(result);
  const std::size_t tab = line.find('\t');
  FUZZ_CHECK(tab != std::string::npos && line.find('.') == std::string::npos, what + " line " + Escaped(line) + ", " + where);
  const TIntegralTexts texts = IntegralTexts(result.Value, result.Bound);
  FUZZ_CHECK(line.substr(0, tab) == texts.Value && line.substr(tab + 1) == texts.Bound,
             what + " line " + Escaped(line) + ", " + where);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = SplitLines(data, size);
  const std::string& text = LineAt(lines, 0);
  const double a = FloatLine(lines, 1, 0);
  const double b = FloatLine(lines, 2, 1);
  const bool withArea = !LineAt(lines, 3).empty() && (LineAt(lines, 3)[0] & 1);
  EnsureFloatEnvironment();
  const auto term = ParseIntegralTerm(text);
  if (!term) return 0;
  const std::string where = Escaped(text) + " on [" + std::to_string(a) + "; " + std::to_string(b) + "]";
  const TIntegralReport report = ComputeIntegral(*term, a, b, {.WithArea = withArea});
  CheckResult(report.Integral, "integral", where);
  if (withArea) CheckResult(report.Area, "area", where);
  return 0;
}
