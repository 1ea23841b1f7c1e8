#include "plot/ResultText.h"

#include "approximation/SumValueText.h"

std::string SumResultText(long double value) { return "= " + SumValueText(value); }
