#pragma once
// The log-log picture of the window "Konvergenz": the distance |sum - integral| against n for
// the four kinds of sum in the colours of their bars, the trapezoid sum in teal and Simpson's
// rule in olive, one point per row of the table where the
// distance stands clear of rounding (TConvergenceRow::Meaningful), joined by lines, and each
// kind's measured order of convergence in the legend below the box; where a line ends in the
// rounding, a note in the box's lower left corner says so. Drawn on any canvas, as the plot is.

#include <cstdint>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "plot/Canvas.h"
#include "plot/PlotTexts.h"


// Where the picture puts a point: the plot box and its two logarithmic scales.
struct TConvergenceFrame {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // the box's edge pixels, inclusive
  double LogNLow = 0, LogNHigh = 1;              // log10 n at the left and the right edge
  int DecadeLow = 0, DecadeHigh = 1;             // 10^DecadeLow at the bottom edge, 10^DecadeHigh at the top

  // Column of n and row of a distance (> 0), rounded to the nearest pixel, clamped to the box.
  int Column(double n) const;
  int Row(long double distance) const;
};

// The frame the picture of rows (n up to largest) uses on width x height pixels: n from 2 to
// largest, the distances from the decade below the smallest drawn one to the decade above the
// largest (10^-1 to 10^0 when none is drawn).
TConvergenceFrame ConvergencePlotFrame(int width, int height, const std::vector<TConvergenceRow>& rows,
                                       std::int64_t largest);

// A place in the picture: from (Left, Top) up to, not including, (Right, Bottom), as FillRect
// takes it.
struct TPlotPlace {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// Where the legend stands, its frame included: below the box and its n axis, across the box's
// width, two entries a row, so that it covers no line.
TPlotPlace ConvergenceLegendPlace(const TConvergenceFrame& frame);

// "10", "10²", "10⁻⁴", "1": a power of ten as the axes label it.
std::string DecadeText(int exponent);

// The legend's line of a kind or a rule: "Obersumme: Ordnung 1,00" or "... Ordnung nicht
// bestimmbar".
std::string ConvergenceLegendText(const std::vector<TConvergenceRow>& rows, std::int32_t kind);

// Where a kind's line ends because its distances have reached what the rounding of the
// double-precision sum (and of the integral) can make of them: the heading, then one line per
// such kind ("Intervallmitten ab n = 65536", the first n left out after a drawn point). Empty
// when every line runs to its last row.
std::vector<std::string> RoundingNoteLines(const std::vector<TConvergenceRow>& rows);

// Clears width x height pixels from (0, 0) to white and draws the picture of rows, n up to largest.
void DrawConvergencePlot(TCanvas& canvas, int width, int height, const std::vector<TConvergenceRow>& rows,
                         std::int64_t largest);
