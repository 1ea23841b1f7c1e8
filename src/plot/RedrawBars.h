#pragma once
// The bars of a redraw pass (navigation, resize, repaint), in time independent of n.
//
// The plain loop over the n right ends draws a bar exactly at the ends whose column differs
// from that of the previous end, one height (one random draw) per bar; a bar whose two columns
// clamp to the same guard column shows nothing. So only the ends at which the column changes
// are needed: the walk's threshold gives the next one and the partition jumps to it. The empty
// bars beyond an edge are not drawn one by one: the random generator is moved ahead by their
// number instead. Their heights are not computed; SumTotal of a redraw, which nothing shows,
// then counts the drawn bars only.
// Why these are the plain loop's pixels: docs/exactness.md, "Redraw bars".

#include "plot/PassStages.h"

// Stage 5 of a redraw pass (pass.Compute false): the bars of Task.SumKind, pixel for pixel
// those of the plain loop over all subintervals. Where pass.Replay applies, the random bars
// take their heights from the recorded compute pass instead (RandomReplay.h), one draw of the
// generator per bar all the same.
void RedrawBars(const TPass& pass);
