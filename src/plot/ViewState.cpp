/*
 * Does the arithmetic of the plot's view. Pan, stretch and squeeze change only whole-number ends
 * and unit counts; DeriveScales turns these and the area's size into pixels per unit, which the
 * column and row functions use. It must therefore run again after units, margins or size change,
 * before anything is mapped.
 */
#include "plot/ViewState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

std::int32_t Saturate32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Pan step of an axis: a quarter of the units, at least 1.
std::int64_t PanStep(std::int32_t units) {
  // Whole-number division: 10 units pan by 2, and 1 to 3 units would give 0, a pan that never
  // moves.
  std::int32_t step = units / 4;
  return step == 0 ? 1 : step;
}

bool EndFits(std::int64_t value) { return value >= -MaxEndValue && value <= MaxEndValue; }

// Moves an end by delta unless that would cross the bound; then the view stays as it is.
void MoveEnd(std::int32_t& end, std::int64_t delta) {
  std::int64_t moved = std::int64_t{end} + delta;
  if (EndFits(moved)) end = static_cast<std::int32_t>(moved);
}

// Doubles the units and the end together, or leaves both when either would cross its bound.
void Squeeze(std::int32_t& units, std::int32_t& end) {
  std::int64_t newUnits = 2 * std::int64_t{units};
  std::int64_t newEnd = 2 * std::int64_t{end};
  // Both bounds are tested before either field is written, so units and end never get out of step.
  if (newUnits > MaxUnits || !EndFits(newEnd)) return;
  units = static_cast<std::int32_t>(newUnits);
  end = static_cast<std::int32_t>(newEnd);
}

std::int32_t ScaleFor(int size, std::int32_t margin, std::int32_t units) {
  // Both margins and 4 more pixels come off: size 444, margin 20 and 10 units leave 400, so 40
  // pixels per unit. A very small size makes the room, and so the scale, negative; DrawCurve then
  // draws nothing.
  std::int64_t room = std::int64_t{size} - 2 * std::int64_t{margin} - 4;
  long double perUnit = static_cast<long double>(room) / std::max(units, MinUnits);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(perUnit), -MaxPixPerUnit, MaxPixPerUnit));
}

} // namespace

std::int64_t Round(long double value) {
  // llrintl is undefined in effect beyond the 64-bit range (it raises invalid and returns an
  // unspecified value), so saturate first. Every value in [-2^63; 2^63 - 1] rounds into range.
  constexpr long double Low = -9223372036854775808.0L;
  constexpr long double High = 9223372036854775807.0L;
  if (std::isnan(value)) return Int64Min;
  if (value < Low) return Int64Min;
  if (value > High) return Int64Max;
  // Follows the current rounding mode; by default ties go to the even number, so 2.5 gives 2 and
  // 3.5 gives 4.
  return std::llrintl(value);
}

// The picture moves left because the left end grows: from -5 to -3 at 10 units.
void PanLeft(TViewState& view) { MoveEnd(view.XLeft, PanStep(view.XUnits)); }

void PanRight(TViewState& view) { MoveEnd(view.XLeft, -PanStep(view.XUnits)); }

void StretchX(TViewState& view) {
  if (view.XUnits <= 1) return;
  view.XUnits /= 2;
  // Division truncates towards zero, so -5 becomes -2; an end of -1 or more stays.
  if (view.XLeft < -1) view.XLeft /= 2;
}

void SqueezeX(TViewState& view) { Squeeze(view.XUnits, view.XLeft); }

void PanDown(TViewState& view) { MoveEnd(view.YTop, PanStep(view.YUnits)); }

void PanUp(TViewState& view) { MoveEnd(view.YTop, -PanStep(view.YUnits)); }

void StretchY(TViewState& view) {
  if (view.YUnits <= 1) return;
  view.YUnits /= 2;
  if (view.YTop > 1) view.YTop /= 2;
}

void SqueezeY(TViewState& view) { Squeeze(view.YUnits, view.YTop); }

void ResetView(TViewState& view) {
  view.MarginX = 20;
  view.XLeft = -5;
  view.XUnits = 10;
  view.MarginY = 20;
  view.YTop = 5;
  view.YUnits = 10;
}

void DeriveScales(TViewState& view, int width, int height) {
  view.XPixPerUnit = ScaleFor(width, view.MarginX, view.XUnits);
  view.YPixPerUnit = ScaleFor(height, view.MarginY, view.YUnits);
}

std::int64_t ColumnOf(const TViewState& view, double x) {
  // Multiplied in 64 bits, as 32 could overflow. With scale 40, XLeft -5 and margin 20, x = 0
  // gives 0 + 20 + 200 = column 220.
  const std::int64_t p = std::int64_t{view.XPixPerUnit} * view.XLeft;
  long double column = static_cast<long double>(view.XPixPerUnit) * x;
  column = column + view.MarginX;
  column = column - static_cast<long double>(p);
  return Round(column);
}

std::int64_t RowOf(const TViewState& view, double y) {
  const std::int64_t q = std::int64_t{view.YPixPerUnit} * view.YTop;
  // The scale is negated because rows grow downwards: y = YTop lands on row MarginY.
  long double row = static_cast<long double>(-std::int64_t{view.YPixPerUnit}) * y;
  row = row + view.MarginY;
  row = row + static_cast<long double>(q);
  return Round(row);
}

std::int32_t AxisRowOf(const TViewState& view) {
  return Saturate32(std::int64_t{view.MarginY} + std::int64_t{view.YTop} * view.YPixPerUnit);
}

std::int32_t AxisColumnOf(const TViewState& view) {
  return Saturate32(std::int64_t{view.MarginX} - std::int64_t{view.XLeft} * view.XPixPerUnit);
}
