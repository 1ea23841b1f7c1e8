#pragma once
// What the user has asked for (term, interval, n, kind of sum) and the working values of
// the sum being computed. One instance lives for the whole run.

#include <cstdint>
#include <string>

#include "platform/Color.h"

enum TSumKind : std::int32_t { skNone = 0, skUpper = 1, skLower = 2, skMidpoint = 3, skRandom = 4 };

struct TTaskState {
  std::string Term;                 // the term in decimal-point form
  double IntervalA = 0;             // left bound a
  double IntervalB = 0;             // right bound b
  std::int64_t PartCount = 0;       // number n of subintervals
  TSumKind SumKind = skNone;
  std::int32_t SamplesPerPart = 0;  // sample points per subinterval for upper and lower sums
  double SumTotal = 0;              // running total of the bar heights of the current pass
  long double XValue = 0;           // the one-element value list handed to Evaluate
  bool InputsChanged = false;       // a field was edited since the last take-over
  bool RedrawOnEnter = false;       // Enter in a field starts a redraw after the take-over
};

// Bar and result-line colour of a kind (skUpper..skRandom).
TColor SumKindColor(TSumKind kind);
