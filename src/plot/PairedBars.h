#pragma once
// Upper and lower sum in one picture, as the textbook draws them: the lower sum's bars inside
// the upper sum's, so that the strips of O - U stand out. Over each subinterval the part both
// bars cover is green and the strip between the two heights maroon, above the axis (the
// upper sum's bar in maroon, the lower sum's in green over it) and below it alike. The
// picture is painted in four layers by the ordinary bar loops, so each layer's bars are
// exactly those of its sum: maroon the upper bars above the axis and the lower bars below it
// (together the union of both), then green the lower bars above and the upper bars below
// (the part both share).

#include <string>

#include "plot/PassStages.h"

// The text beside the two result lines, e.g. "O − U = 2".
std::string PairedDifferenceText(long double upperValue, long double lowerValue);
