#pragma once
// The log-log picture of the window "Konvergenz": the distance |sum - integral| against n for
// the four kinds of sum in the colours of their bars, one point per row of the table where the
// distance stands clear of rounding (TConvergenceRow::Meaningful), joined by lines, and each
// kind's measured order of convergence in the legend. Drawn on any canvas, as the plot is.

#include <cstdint>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "plot/Canvas.h"

inline constexpr const char* ConvergenceAxisNText = "n";
inline constexpr const char* ConvergenceAxisDistanceText = "|Summe − Integral|";
inline constexpr const char* ConvergenceOrderWord = "Ordnung";
inline constexpr const char* NoRowsYetText = "Noch keine Werte berechnet.";
inline constexpr const char* NoDistancesText = "Ohne Integral gibt es keine Abstände.";
inline constexpr const char* OnlyRoundingText = "Alle Abstände liegen im Bereich der Rundungsfehler.";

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

// "10", "10²", "10⁻⁴", "1": a power of ten as the axes label it.
std::string DecadeText(int exponent);

// The legend's line of a kind: "Obersumme: Ordnung 1,00" or "... Ordnung nicht bestimmbar".
std::string ConvergenceLegendText(const std::vector<TConvergenceRow>& rows, TSumKind kind);

// Clears width x height pixels from (0, 0) to white and draws the picture of rows, n up to largest.
void DrawConvergencePlot(TCanvas& canvas, int width, int height, const std::vector<TConvergenceRow>& rows,
                         std::int64_t largest);
