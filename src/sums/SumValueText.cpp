/*
 * Formats the sum value with a point, then swaps in the comma.
 */
#include "sums/SumValueText.h"

#include "sums/DecimalComma.h"
#include "platform/NumberText.h"

std::string SumValueText(long double value) { return PointToComma(FormatFloat(SumValuePattern, value)); }
