#pragma once
// The bars of a redraw pass (navigation, resize, repaint), in time independent of n.
//
// What the plain loop over the n right ends x_1 ... x_n does in a redraw, and what this one
// keeps:
// - A bar is drawn exactly at the ends whose column differs from that of the previous end
//   (the ends and their columns never turn back), over [left; x_k], where left is the end of
//   the bar drawn before (a at first): one SubintervalHeight call, and so one random draw, per
//   bar, in the order of k.
// - Each bar: top row = RowOf(height), then at least 1, then at most H - 1; FillRect from the
//   clamped left column to the clamped column, between AxisRow and the top row; separators,
//   when they fit, at both clamped columns up to the top row - HeightNonNegative of the bar's
//   own height.
// - A bar whose two columns clamp to the same guard column (both at or beyond the same edge
//   guard, ClampPixel) is empty and its separators lie off the canvas: it shows nothing.
// So only the ends at which the column changes are needed: the walk's threshold gives the next
// one and the partition jumps to it, exactly. The empty bars beyond an edge are not drawn one
// by one: the random generator is moved ahead by their number instead, so it ends where the
// plain loop leaves it. Their heights are not computed; SumTotal of a redraw, which nothing
// shows, then counts the drawn bars only.

#include "plot/PassStages.h"

// Stage 5 of a redraw pass (pass.Compute false): the bars of Task.SumKind, pixel for pixel
// those of the plain loop over all subintervals. Where pass.Replay applies, the random bars
// take their heights from the recorded compute pass instead (RandomReplay.h), one draw of the
// generator per bar all the same.
void RedrawBars(const TPass& pass);
