// Fuzz target: the integral of a term over an interval.
//
// Input: two doubles (16 bytes, zero-padded when shorter) for a and b, then the term text.
// Checked: a term that parses ends in the budget of evaluations with a verdict or a value
// and a finite, non-negative bound, for the integral and the area alike; the area is no
// smaller than the integral's magnitude can show (both within their bounds).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "integral/Integral.h"
#include "integral/IntegralTerm.h"

namespace {

double DoubleAt(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
  std::uint8_t raw[8] = {};
  if (size > at) std::memcpy(raw, bytes + at, size - at < 8 ? size - at : 8);
  double value;
  std::memcpy(&value, raw, 8);
  return value;
}

void CheckResult(const TIntegralResult& result, const std::string& where) {
  if (result.Outcome != TIntegralOutcome::Value) {
    FUZZ_CHECK(result.Outcome != TIntegralOutcome::Cancelled, "cancelled without a flag, " + where);
    return;
  }
  FUZZ_CHECK(std::isfinite(result.Value), "a value that is not finite, " + where);
  FUZZ_CHECK(std::isfinite(result.Bound) && result.Bound >= 0, "a bound that is not finite and non-negative, " + where);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double a = DoubleAt(data, size, 0), b = DoubleAt(data, size, 8);
  const std::string term = size > 16 ? std::string(reinterpret_cast<const char*>(data) + 16, size - 16) : std::string();
  const auto parsed = ParseIntegralTerm(term);
  if (!parsed) return 0;
  const std::string where = Escaped(term) + " on [" + BitsText(a) + "; " + BitsText(b) + "]";
  const TIntegralReport report = ComputeIntegral(*parsed, a, b, {.WithArea = true});
  CheckResult(report.Integral, "integral of " + where);
  CheckResult(report.Area, "area of " + where);
  if (report.Integral.Outcome == TIntegralOutcome::Value && report.Area.Outcome == TIntegralOutcome::Value)
    FUZZ_CHECK(report.Area.Value + report.Area.Bound >= std::fabs(report.Integral.Value) - report.Integral.Bound,
               "an area below the integral's magnitude, " + where);
  return 0;
}
