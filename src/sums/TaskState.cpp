#include "sums/TaskState.h"

TColor SumKindColor(TSumKind kind) {
  switch (kind) {
  case skUpper: return clMaroon;
  case skLower: return clNavy;
  case skMidpoint: return clGreen;
  case skRandom: return clPurple;
  default: return clBlack; // skNone draws no bars; any colour will do
  }
}
