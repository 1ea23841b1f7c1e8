#pragma once
// Follows the column of the partition's right ends as they move in one direction, without
// mapping every end: the first double at which the column changes is found once per column,
// so that each further end costs one comparison. The result is exactly that of ColumnOf,
// which never decreases (or never increases) along the way.

#include <cstdint>

#include "plot/ViewState.h"

class TColumnWalk {
public:
  // Starts at x; the later positions are never before the earlier ones in the direction
  // given (increasing: x grows).
  TColumnWalk(const TViewState& view, double x, bool increasing);

  // The column of the latest position reached with Advance (or of the start).
  std::int64_t Column() const { return FColumn; }
  // True when x, not before the latest position, lies on another column than Column().
  bool Leaves(double x) const { return FIncreasing ? x >= FThreshold : x <= FThreshold; }
  // Moves to x and takes on its column.
  void Advance(double x);
  // The first position in the walking direction with another column; NaN when the column
  // never changes (then Leaves is false for every x).
  double Threshold() const { return FThreshold; }
  // The first position in the walking direction, from the latest one on, whose column lies
  // beyond column in the direction the columns move; NaN when there is none. Column() must not
  // lie beyond column itself. FirstBeyond(Column()) is Threshold().
  double FirstBeyond(std::int64_t column) const { return Search(FPosition, column); }

private:
  double Search(double x, std::int64_t column) const;

  const TViewState& FView;
  bool FIncreasing;
  std::int64_t FColumn = 0;
  double FPosition = 0;
  double FThreshold = 0;
};
