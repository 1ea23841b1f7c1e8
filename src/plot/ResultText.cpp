#include "plot/ResultText.h"

#include "approximation/DecimalComma.h"
#include "platform/NumberText.h"
#include "plot/PlotTexts.h"

std::string SumResultText(long double value) {
  return "= " + PointToComma(FormatFloat(SumValuePattern, value));
}

std::string ResultLineValue(const std::string& caption) {
  return caption.rfind("= ", 0) == 0 ? caption.substr(2) : caption;
}
