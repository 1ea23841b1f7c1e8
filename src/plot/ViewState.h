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

// Nearest integer, halfway cases to the even neighbour: Round(62.5) = 62, Round(63.5) = 64.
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

// XPixPerUnit and YPixPerUnit for a plot area of width x height pixels.
void DeriveScales(TViewState& view, int width, int height);

// Column of x and row of y as the full rounded 64-bit numbers (80-bit steps).
std::int64_t ColumnOf(const TViewState& view, double x);
std::int64_t RowOf(const TViewState& view, double y);
std::int32_t AxisRowOf(const TViewState& view);
std::int32_t AxisColumnOf(const TViewState& view);
