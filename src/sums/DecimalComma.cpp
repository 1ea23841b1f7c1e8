#include "sums/DecimalComma.h"

#include <algorithm>

#include "platform/Dialogs.h"

std::string CommaToPoint(const std::string& text, TDialogs& dialogs) {
  // A point typed by the user is ambiguous (thousands or decimals?), so it is refused outright.
  if (text.find('.') != std::string::npos) {
    dialogs.ShowError(PointAsCommaText);
    return "0";
  }
  std::string converted = text;
  std::replace(converted.begin(), converted.end(), ',', '.');
  return converted;
}

std::string PointToComma(const std::string& text) {
  std::string converted = text;
  std::replace(converted.begin(), converted.end(), '.', ',');
  return converted;
}
