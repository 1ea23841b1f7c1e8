/*
 * Adds the result prefix and strips it again.
 */
#include "plot/ResultText.h"

#include "sums/SumValueText.h"

std::string SumResultText(long double value) { return "= " + SumValueText(value); }

std::string ResultLineValue(const std::string& caption) {
  // Position 0 makes rfind test only the start.
  return caption.rfind("= ", 0) == 0 ? caption.substr(2) : caption;
}
