// Fuzz target: the locale-free number conversions.
//
// Input: the whole input is a text for TryStrToFloat and TryStrToInt; its first ten bytes
// are also a raw 80-bit value and the five after them a format pattern of the form
// "#"* "0"* ["." "0"* "#"*]. Checked: nothing crashes or hangs; what the readers accept is finite
// and agrees with the throwing forms; what FloatToStr and FormatFloat print is well formed
// for its format and, within the double range, read back by TryStrToFloat close to the value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "NumberShape.h"
#include "platform/NumberText.h"

namespace {

using namespace numbershape;

constexpr long double DoubleMax = std::numeric_limits<double>::max();
constexpr long double DoubleMinNormal = std::numeric_limits<double>::min();

void CheckReadBack(const std::string& printed, long double value, long double tolerance, const std::string& what) {
  double back = 0;
  const bool ok = TryStrToFloat(printed, back);
  FUZZ_CHECK(ok, what + " printed " + Escaped(printed) + " for " + BitsText(value) + ", which TryStrToFloat rejects");
  const long double magnitude = std::fabs(value);
  if (magnitude < DoubleMinNormal || magnitude > DoubleMax) return;  // underflow to 0, or just above the largest double
  const long double difference = std::fabs(static_cast<long double>(back) - value);
  FUZZ_CHECK(difference <= tolerance, what + " printed " + Escaped(printed) + " for " + BitsText(value) +
                                          ", read back as " + BitsText(back));
}

void CheckFloatToStr(long double value) {
  const std::string text = FloatToStr(value);
  if (!std::isfinite(value)) {
    const char* expected = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    FUZZ_CHECK(text == expected, "FloatToStr printed " + Escaped(text) + " for " + BitsText(value));
    return;
  }
  const bool fixed = IsFixed(text, 1, 0, 19) && SignificantDigits(text) <= 15;
  FUZZ_CHECK(fixed || IsScientific(text, 15), "FloatToStr printed " + Escaped(text) + " for " + BitsText(value));
  if (WithinDoubleRange(text)) CheckReadBack(text, value, std::fabs(value) * 1e-14L, "FloatToStr");
}

// A pattern of the form the conversion supports: "#"* "0"* ["." "0"* "#"*].
struct TPatternShape {
  std::size_t Hashes = 0, Zeros = 0, DecimalZeros = 0, DecimalHashes = 0;
  bool Point = false;
  std::string Text() const {
    std::string text(Hashes, '#');
    text.append(Zeros, '0');
    if (Point) {
      text += '.';
      text.append(DecimalZeros, '0');
      text.append(DecimalHashes, '#');
    }
    return text;
  }
};

void CheckFormatFloat(const TPatternShape& shape, long double value) {
  const std::string pattern = shape.Text();
  std::string text;
  try {
    text = FormatFloat(pattern, value);
  } catch (const std::invalid_argument&) {
    FUZZ_CHECK(false, "FormatFloat refused the pattern " + Escaped(pattern));
  }
  const std::string where = "FormatFloat(" + Escaped(pattern) + ") printed " + Escaped(text) + " for " + BitsText(value);
  if (!std::isfinite(value)) {
    const char* expected = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    FUZZ_CHECK(text == expected, where);
    return;
  }
  const std::size_t places = shape.DecimalZeros + shape.DecimalHashes;
  if (std::fabs(value) >= 1e18L) {
    FUZZ_CHECK(IsScientific(text, 15), where);
  } else {
    // "#" alone writes nothing for a value that rounds to 0, as the classic conversion does.
    const bool nothing = text.empty() && shape.Zeros == 0 && shape.DecimalZeros == 0;
    FUZZ_CHECK(nothing || IsFixed(text, shape.Zeros, shape.DecimalZeros, places), where);
  }
  if (text.empty()) return;
  if (WithinDoubleRange(text)) {
    const long double tolerance =
        std::fabs(value) >= 1e18L ? std::fabs(value) * 1e-14L
                                  : 0.5000001L * std::pow(10.0L, -static_cast<long double>(places)) + std::fabs(value) * 2.3e-16L;
    CheckReadBack(text, value, tolerance, "FormatFloat(" + Escaped(pattern) + ")");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  double parsed = 0;
  const bool floatOk = TryStrToFloat(text, parsed);
  if (floatOk) FUZZ_CHECK(std::isfinite(parsed), "TryStrToFloat gave " + BitsText(parsed) + " for " + Escaped(text));
  bool threw = false;
  try {
    const double thrown = StrToFloat(text);
    if (floatOk) FUZZ_CHECK(std::memcmp(&thrown, &parsed, sizeof thrown) == 0, "StrToFloat and TryStrToFloat differ for " + Escaped(text));
  } catch (const EConvertError&) {
    threw = true;
  }
  FUZZ_CHECK(threw == !floatOk, "StrToFloat and TryStrToFloat disagree on " + Escaped(text));

  std::int32_t integer = 0;
  const bool intOk = TryStrToInt(text, integer);
  threw = false;
  try {
    const std::int32_t thrown = StrToInt(text);
    if (intOk) FUZZ_CHECK(thrown == integer, "StrToInt and TryStrToInt differ for " + Escaped(text));
  } catch (const EConvertError&) {
    threw = true;
  }
  FUZZ_CHECK(threw == !intOk, "StrToInt and TryStrToInt disagree on " + Escaped(text));
  if (intOk) {
    std::int32_t again = 0;
    FUZZ_CHECK(TryStrToInt(std::to_string(integer), again) && again == integer,
               "TryStrToInt does not read back " + std::to_string(integer));
    double asFloat = 0;
    if (text.find_first_of("$xX") == std::string::npos)
      FUZZ_CHECK(TryStrToFloat(text, asFloat) && asFloat == integer, "a decimal integer " + Escaped(text) + " is no float");
  }

  std::uint8_t raw[10] = {};
  std::memcpy(raw, data, size < 10 ? size : 10);
  long double rawValue = 0;
  std::memcpy(&rawValue, raw, 10);

  std::uint8_t shapeBytes[5] = {};
  for (std::size_t i = 10; i < size && i < 15; ++i) shapeBytes[i - 10] = data[i];
  TPatternShape shape;
  shape.Hashes = shapeBytes[0] % 3;
  shape.Zeros = shapeBytes[1] % 4;
  shape.Point = (shapeBytes[2] & 1) != 0;
  shape.DecimalZeros = shape.Point ? shapeBytes[3] % 5 : 0;
  shape.DecimalHashes = shape.Point ? shapeBytes[4] % 13 : 0;
  TPatternShape program;  // "0.##########", the pattern of the result lines
  program.Zeros = 1;
  program.Point = true;
  program.DecimalHashes = 10;

  for (const long double value : {rawValue, static_cast<long double>(parsed)}) {
    CheckFloatToStr(value);
    CheckFormatFloat(program, value);
    if (size > 10) CheckFormatFloat(shape, value);
  }
  return 0;
}
