#include "integral/IntegralText.h"

#include <algorithm>
#include <cmath>

#include "sums/DecimalComma.h"
#include "platform/NumberText.h"

namespace {

// The most digits an 80-bit value carries in the text.
constexpr int MostDigits = 20;

// The power of ten k with 10^k the smallest at least bound / 10: the unit of the last digit.
int LastDigitExponent(long double bound) {
  int k = static_cast<int>(std::floor(std::log10(bound / 10)));
  // log10 may be a unit off near a power of ten: step to the smallest that holds.
  while (std::pow(10.0L, k) < bound / 10) ++k;
  while (std::pow(10.0L, k - 1) >= bound / 10) --k;
  return k;
}

std::string BoundText(long double bound) { return PointToComma(FloatToStrOutward(bound, 2)); }

// The power of ten of the first significant digit of a text of FloatToStrDigits ("-0.0123"
// is -2, "5.3E-17" is -17).
int LeadingExponent(const std::string& printed) {
  const std::size_t e = printed.find('E');
  const std::string mantissa = printed.substr(0, e);
  int exponent = 0;
  if (e != std::string::npos) {
    const bool negative = printed[e + 1] == '-';
    for (std::size_t i = e + 1; i < printed.size(); ++i)
      if (printed[i] >= '0' && printed[i] <= '9') exponent = exponent * 10 + (printed[i] - '0');
    if (negative) exponent = -exponent;
  }
  const std::size_t point = mantissa.find('.');
  const std::size_t integerEnd = point == std::string::npos ? mantissa.size() : point;
  const std::size_t first = mantissa.find_first_of("123456789");
  const int position = first < integerEnd ? static_cast<int>(integerEnd - first) - 1 : -static_cast<int>(first - integerEnd);
  return exponent + position;
}

} // namespace

TIntegralTexts IntegralTexts(long double value, long double bound) {
  if (bound == 0 || !std::isfinite(bound)) return {PointToComma(FloatToStrDigits(value, MostDigits)), BoundText(bound)};
  const long double magnitude = std::fabs(value);
  // The bound covers 0: nothing of the value is certain, not even its sign.
  if (magnitude <= bound) return {"0", BoundText((bound + magnitude) * (1 + 0x1p-60L))};
  int leading = static_cast<int>(std::floor(std::log10(magnitude)));
  while (std::pow(10.0L, leading) > magnitude) --leading;
  while (std::pow(10.0L, leading + 1) <= magnitude) ++leading;
  // The printed bound adds the rounding of the printed value: where that lifts it above ten
  // units of the last digit (a bound just below a power of ten), one digit fewer.
  for (int digits = std::clamp(leading - LastDigitExponent(bound) + 1, 1, MostDigits);; --digits) {
    const std::string printed = FloatToStrDigits(value, digits);
    // Rounded to digits places: within half a unit of the last of them, counted from the
    // printed leading digit (one place higher where 9,99 became 10,0). Often much closer: the
    // printed decimal read back in 80 bits lies within half a unit of that reading (from_chars
    // rounds to nearest), and the reading less the value is exact (the two are close).
    const long double unit = std::pow(10.0L, LeadingExponent(printed) - digits + 1);
    long double read = value;
    const bool readBack = TryStrToExtended(printed, read) && std::isfinite(read);
    const long double rounding = readBack ? std::min(unit / 2, std::fabs(read - value) + std::fabs(read) * 0x1p-64L) : unit / 2;
    const std::string boundText = FloatToStrOutward((bound + rounding) * (1 + 0x1p-58L), 2);
    long double printedBound = 0;
    // The power of ten is a unit off at most: a little slack keeps a bound of exactly ten units.
    if (digits == 1 || !TryStrToExtended(boundText, printedBound) || printedBound <= 10 * unit * (1 + 0x1p-50L))
      return {PointToComma(printed), PointToComma(boundText)};
  }
}

std::string IntegralVerdictText(TIntegralOutcome outcome) {
  switch (outcome) {
  case TIntegralOutcome::DoesNotExist: return IntegralDoesNotExistText;
  case TIntegralOutcome::NotDeterminable: return IntegralNotDeterminableText;
  default: return "";
  }
}

std::string IntegralLine(const TIntegralResult& result) {
  if (result.Outcome != TIntegralOutcome::Value) return IntegralVerdictText(result.Outcome);
  const TIntegralTexts texts = IntegralTexts(result.Value, result.Bound);
  return texts.Value + "\t" + texts.Bound;
}
