#pragma once
// The view fitted to the task: [a; b] across most of the plot's width, and the graph's values
// over [a; b] together with the x-axis (the bars' base line) in its height.
//
// The fitted view is one that the nine view operations also reach from the reset view, so
// every later operation continues from it as from any other view. Halving and doubling from
// the reset's 10 units give the unit counts 1, 2, 4, 8, ... and 5, 10, 20, 40, ...; panning
// by a quarter of the units and halving the end then reach exactly the ends that are
// multiples of a quarter of the units' power of two (ReachableEnd).

#include <cstdint>
#include <functional>
#include <optional>

#include "plot/ViewState.h"

// Whether the view operations reach an axis of units and end (XLeft for x, YTop for y) from
// the reset view: units is 2^k or 5 * 2^k up to MaxUnits, and end is a multiple of
// max(1, 2^(k - 2)) within +-MaxEndValue.
bool ReachableEnd(std::int32_t units, std::int32_t end);

// Value of the term at x; an undefined value sets failed.
using TValueAt = std::function<double(double x, bool& failed)>;

// The view for a plot area of width x height pixels that shows [a; b] (either order) and
// valueAt over it, margins as in view. Each axis gets the fewest units that hold its range,
// with the end that centres the range as closely as the reachable ends allow. A graph that runs
// off to infinity (a pole) is cut where its sampled values leave the bulk of them: at the 2 %
// quantile of that side when the values beyond it reach more than four times as far as the
// range within. Where no value
// over [a; b] is defined, or the values need more than MaxUnits, the y-axis stays as in view;
// nothing when [a; b] does not fit the view's bounds (or a or b is no number).
std::optional<TViewState> FitView(const TViewState& view, double a, double b, int width, int height,
                                  const TValueAt& valueAt);
