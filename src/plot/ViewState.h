#pragma once
// The window onto the x-y plane: whole-number ends, pixel scales derived in every pass, the
// mappings from values to pixels and the nine view operations behind the navigation buttons.

#include <cstdint>

struct TViewState {
  std::int32_t XLeft = 0;        // x value at the first x tick, column MarginX
  std::int32_t XUnits = 0;       // x units across the scale
  std::int32_t XPixPerUnit = 0;  // derived in each pass
  std::int32_t MarginX = 0;
  std::int32_t YTop = 0;         // y value at the top y tick, row MarginY
  std::int32_t YUnits = 0;
  std::int32_t YPixPerUnit = 0;  // derived in each pass
  std::int32_t MarginY = 0;
};

// Bounds of the view, so that no count reaches 0 and no product of a scale with an end or a
// tick index leaves 32 bits: |end| <= 2^15 and |scale| <= 2^15 keep XPixPerUnit * XLeft within
// 2^30. MaxUnits keeps a pass fast with one tick per unit and is ten squeezes from the reset.
inline constexpr std::int32_t MinUnits = 1;
inline constexpr std::int32_t MaxUnits = 10240;
inline constexpr std::int32_t MaxEndValue = 32768;     // |XLeft| and |YTop|
inline constexpr std::int32_t MaxPixPerUnit = 32768;   // |XPixPerUnit| and |YPixPerUnit|

// Nearest integer, halfway cases to the even neighbour: Round(62.5) = 62, Round(63.5) = 64.
// Values beyond the 64-bit range saturate to its ends; NaN gives the lowest value.
std::int64_t Round(long double value);

// The view operations; each leaves the view as it is where it would cross the view's bounds.
void PanLeft(TViewState& view);    // the graph moves left
void PanRight(TViewState& view);   // the graph moves right
void StretchX(TViewState& view);
void SqueezeX(TViewState& view);
void PanDown(TViewState& view);    // the graph moves down
void PanUp(TViewState& view);      // the graph moves up
void StretchY(TViewState& view);
void SqueezeY(TViewState& view);
void ResetView(TViewState& view);

// XPixPerUnit and YPixPerUnit for a plot area of width x height pixels. A unit count below 1
// counts as 1; a scale beyond MaxPixPerUnit (a plot wider than any screen) is held there.
void DeriveScales(TViewState& view, int width, int height);

// Column of x and row of y as the full rounded 64-bit numbers (80-bit steps).
std::int64_t ColumnOf(const TViewState& view, double x);
std::int64_t RowOf(const TViewState& view, double y);
// Row of y = 0 and column of x = 0, in integer arithmetic.
std::int32_t AxisRowOf(const TViewState& view);
std::int32_t AxisColumnOf(const TViewState& view);
