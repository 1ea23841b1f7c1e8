#include "integral/IntegralText.h"

#include "sums/DecimalComma.h"
#include "platform/NumberText.h"

std::string IntegralValueText(long double value) { return PointToComma(FloatToStrDigits(value, 20)); }

std::string IntegralBoundText(long double bound) { return PointToComma(FloatToStrOutward(bound, 2)); }

std::string IntegralVerdictText(TIntegralOutcome outcome) {
  switch (outcome) {
  case TIntegralOutcome::DoesNotExist: return IntegralDoesNotExistText;
  case TIntegralOutcome::NotDeterminable: return IntegralNotDeterminableText;
  default: return "";
  }
}

std::string IntegralLine(const TIntegralResult& result) {
  if (result.Outcome != TIntegralOutcome::Value) return IntegralVerdictText(result.Outcome);
  return IntegralValueText(result.Value) + "\t" + IntegralBoundText(result.Bound);
}
