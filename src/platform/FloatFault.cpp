/*
 * Pairs a fault kind with its user text and throws both; kinds without their own case get
 * InvalidOpText.
 */
#include "platform/FloatFault.h"

const char* FaultText(TFaultKind kind) {
  switch (kind) {
  case TFaultKind::InvalidOp: return InvalidOpText;
  case TFaultKind::ZeroDivide: return ZeroDivideText;
  case TFaultKind::Overflow: return OverflowText;
  default: return InvalidOpText;
  }
}

void RaiseFault(TFaultKind kind) { throw EEvalError(kind, FaultText(kind)); }
