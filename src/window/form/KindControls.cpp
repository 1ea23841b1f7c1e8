// The controls of the four sums by kind, in the one order of the kinds (SumKinds).

#include <array>

#include "window/form/Unit1.h"

TBitBtn* TForm1::SumButton(TSumKind kind) const {
  return std::array{BitBtn10, BitBtn11, BitBtn12, BitBtn13}[KindIndex(kind)];
}

QLabel* TForm1::ResultLine(TSumKind kind) const { return std::array{Label10, Label11, Label12, Label13}[KindIndex(kind)]; }

QLabel* TForm1::ResultIndex(TSumKind kind) const { return std::array{Label14, Label15, Label16, Label17}[KindIndex(kind)]; }
