#include "expression/NumberLiteral.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ExtendedCharConv.h"
#include "platform/NumberText.h"

namespace {

// A literal as sign, significant digits (no leading zeros) and the decimal exponent of the
// first of them: value = 0.d1d2d3... * 10^(Exponent + 1).
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  std::int64_t Exponent = 0;
};

TDecimal SplitLiteral(std::string_view text) {
  TDecimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.Negative = true;
    ++i;
  }
  std::int64_t integerDigits = 0;
  bool seenPoint = false;
  std::int64_t leadingZeros = 0; // zeros before the first significant digit
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!seenPoint) ++integerDigits;
    if (d.Digits.empty() && c == '0')
      ++leadingZeros;
    else
      d.Digits.push_back(c);
  }
  std::int64_t exponent = 0;
  bool negativeExponent = false;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < text.size(); ++i) // saturated far beyond any exponent that matters
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000'000LL);
  }
  d.Exponent = integerDigits - 1 - leadingZeros + (negativeExponent ? -exponent : exponent);
  return d;
}

// Decimal significands are kept to this many digits plus one sticky digit: the halfway
// points between subnormals end within about 16,500 decimal places, far above these.
constexpr std::size_t KeptDigits = 20000;
constexpr int SubnormalScale = 16445; // the smallest subnormal is 2^-16445

// The value of a literal below the smallest normal number, rounded to a multiple of 2^-16445.
long double SubnormalValue(const TDecimal& d) {
  if (d.Digits.empty() || d.Exponent < -4952) return 0.0L; // below half the smallest subnormal
  std::string digits = d.Digits;
  if (digits.size() > KeptDigits) {
    const bool sticky = digits.find_first_not_of('0', KeptDigits) != std::string::npos;
    digits.resize(KeptDigits);
    if (sticky) digits.push_back('1');
  }
  // value * 2^16445 = D * 2^16445 / 10^F with the integer D of the digits.
  const std::int64_t fractionDigits = static_cast<std::int64_t>(digits.size()) - d.Exponent - 1;

  // D in limbs of nine decimal digits, least significant first, then doubled 16445 times.
  std::vector<std::uint64_t> limbs;
  for (std::size_t end = digits.size(); end > 0;) {
    const std::size_t begin = end >= 9 ? end - 9 : 0;
    std::uint64_t limb = 0;
    for (std::size_t k = begin; k < end; ++k) limb = limb * 10 + static_cast<std::uint64_t>(digits[k] - '0');
    limbs.push_back(limb);
    end = begin;
  }
  constexpr std::uint64_t Base = 1'000'000'000;
  for (int remaining = SubnormalScale; remaining > 0;) {
    const int shift = remaining >= 29 ? 29 : remaining;
    remaining -= shift;
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t v = (limb << shift) + carry;
      limb = v % Base;
      carry = v / Base;
    }
    while (carry) {
      limbs.push_back(carry % Base);
      carry /= Base;
    }
  }
  std::string product = std::to_string(limbs.back());
  for (std::size_t k = limbs.size() - 1; k-- > 0;) {
    const std::string part = std::to_string(limbs[k]);
    product.append(9 - part.size(), '0');
    product += part;
  }

  // Divide by 10^F: the integer part is N, the digits cut off decide the rounding.
  const auto total = static_cast<std::int64_t>(product.size());
  std::uint64_t n = 0;
  bool roundUp = false;
  if (fractionDigits < total) {
    const std::string_view integer(product.data(), static_cast<std::size_t>(total - fractionDigits));
    std::from_chars(integer.data(), integer.data() + integer.size(), n);
    const std::string_view cut(product.data() + integer.size(), static_cast<std::size_t>(fractionDigits));
    if (!cut.empty()) {
      const bool restZero = cut.find_first_not_of('0', 1) == std::string_view::npos;
      roundUp = cut[0] > '5' || (cut[0] == '5' && (!restZero || (n & 1) != 0));
    }
  } else if (fractionDigits == total) {
    const bool restZero = product.find_first_not_of('0', 1) == std::string::npos;
    roundUp = product[0] > '5' || (product[0] == '5' && !restZero);
  }
  if (roundUp) ++n;
  return std::ldexp(static_cast<long double>(n), -SubnormalScale);
}

} // namespace

bool LiteralToValue(std::string_view literal, long double& value) {
  long double converted = 0;
  const char* end = literal.data() + literal.size();
  const auto [ptr, ec] = ExtendedFromChars(literal.data(), end, converted);
  if (ec == std::errc() && ptr == end) {
    value = converted;
    return true;
  }
  if (ec != std::errc::result_out_of_range || ptr != end || OutOfRangeIsTooLarge(literal)) return false;
  const TDecimal d = SplitLiteral(literal);
  const long double magnitude = SubnormalValue(d);
  value = d.Negative ? -magnitude : magnitude;
  return true;
}
