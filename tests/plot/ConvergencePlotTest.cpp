// The log-log picture of the window "Konvergenz": where the points go, their colours, the
// legend with the measured orders, and what an empty picture says.

#include "plot/ConvergencePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convergence/ConvergenceText.h"
#include "plot/RecordingCanvas.h"
#include "window/canvas/ImageCanvas.h"

namespace {

constexpr int Width = 600;
constexpr int Height = 360;
constexpr std::int64_t Largest = 1024;

// Rows n = 2 ... Largest where only kind has a distance, distance(n), standing clear of rounding.
template <class TDistance>
std::vector<TConvergenceRow> RowsOf(TSumKind kind, TDistance distance) {
  std::vector<TConvergenceRow> rows;
  for (const std::int64_t n : ConvergencePartCounts(Largest)) {
    TConvergenceRow row;
    row.PartCount = n;
    const std::size_t k = static_cast<std::size_t>(kind - skUpper);
    row.Distances[k] = distance(static_cast<long double>(n));
    row.Meaningful[k] = true;
    rows.push_back(row);
  }
  return rows;
}

bool Recorded(const TRecordingCanvas& canvas, const std::string& call) {
  return std::find(canvas.Calls.begin(), canvas.Calls.end(), call) != canvas.Calls.end();
}

TEST(ConvergencePlot, DecadesAreWrittenWithSuperscripts) {
  const struct {
    int Exponent;
    const char* Text;
  } Cases[] = {{0, "1"}, {1, "10"}, {2, "10²"}, {6, "10⁶"}, {-1, "10⁻¹"}, {-4, "10⁻⁴"}, {-12, "10⁻¹²"}};
  for (const auto& c : Cases) EXPECT_EQ(DecadeText(c.Exponent), c.Text) << c.Exponent;
}

// The box spans n from 2 to the largest n and the distances from the decade below the smallest
// to the decade above the largest.
TEST(ConvergencePlot, TheFrameSpansTheDrawnDistances) {
  const std::vector<TConvergenceRow> rows = RowsOf(skUpper, [](long double n) { return 1 / n; });
  const TConvergenceFrame frame = ConvergencePlotFrame(Width, Height, rows, Largest);
  EXPECT_EQ(frame.DecadeLow, -4);   // 1/1024 lies between 10^-4 and 10^-3
  EXPECT_EQ(frame.DecadeHigh, 0);   // 1/2 lies below 10^0
  EXPECT_EQ(frame.Column(2), frame.Left);
  EXPECT_EQ(frame.Column(Largest), frame.Right);
  EXPECT_EQ(frame.Row(1), frame.Top);
  EXPECT_EQ(frame.Row(1e-4L), frame.Bottom);
  EXPECT_LT(frame.Right, Width);
  EXPECT_LT(frame.Bottom, Height);
}

// On the image: each point in the colour of its kind's bars, white beside it, the box in black.
TEST(ConvergencePlot, PointsOfAKindShowInItsBarColour) {
  const struct {
    TSumKind Kind;
    TColor Color;
  } Cases[] = {{skUpper, clMaroon}, {skLower, clNavy}, {skMidpoint, clGreen}, {skRandom, clPurple}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Kind);
    const std::vector<TConvergenceRow> rows = RowsOf(c.Kind, [](long double n) { return 1 / (n * n); });
    TImageCanvas canvas(Width, Height);
    DrawConvergencePlot(canvas, Width, Height, rows, Largest);
    const TConvergenceFrame frame = ConvergencePlotFrame(Width, Height, rows, Largest);
    for (const TConvergenceRow& row : rows) {
      const int column = frame.Column(static_cast<double>(row.PartCount));
      const int line = frame.Row(*row.Distances[c.Kind - skUpper]);
      EXPECT_EQ(canvas.PixelAt(column, line), c.Color) << row.PartCount;
    }
    EXPECT_EQ(canvas.PixelAt(frame.Left, frame.Bottom), clBlack);
    EXPECT_EQ(canvas.PixelAt(frame.Right, frame.Top), clBlack);
    // Below the line of a falling distance, halfway across: nothing drawn.
    EXPECT_EQ(canvas.PixelAt((frame.Left + frame.Right) / 2, frame.Bottom - 3), clWhite);
    EXPECT_EQ(canvas.PixelAt(0, 0), clWhite);
  }
}

// The legend names each kind with its measured order of convergence, as the core measures it.
TEST(ConvergencePlot, TheLegendNamesTheOrders) {
  const TConvergenceTable table =
      ComputeConvergenceTable({.Term = "exp(x)", .A = 0, .B = 1, .Largest = 4096, .Integral = std::expm1(1.0L)});
  TRecordingCanvas canvas;
  DrawConvergencePlot(canvas, Width, Height, table.Rows, ConvergenceLargestPartCount);
  EXPECT_TRUE(Recorded(canvas, "BrushColor(ffffff)"));
  EXPECT_EQ(canvas.Calls[1], "FillRect(0,0,600,360)");
  const std::vector<std::string> texts = canvas.Starting("TextOut(");
  for (const TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
    const std::string legend = ConvergenceLegendText(table.Rows, kind);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& call) { return call.ends_with("," + legend + ")"); }))
        << legend;
  }
  // The numbers a lesson expects: about 1 for the upper sum of a monotone function, about 2
  // for the midpoints of a smooth one.
  EXPECT_EQ(ConvergenceLegendText(table.Rows, skUpper), "Obersumme: Ordnung 1,01");
  EXPECT_EQ(ConvergenceLegendText(table.Rows, skMidpoint), "Intervallmitten: Ordnung 2,00");
  // One marker per point of the upper sum, in its colour.
  std::size_t points = 0;
  for (const TConvergenceRow& row : table.Rows) points += row.Meaningful[0] && row.Distances[0];
  const std::vector<std::string> markers = canvas.Between("BrushColor(800000)", "BrushColor(000080)");
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(markers.begin(), markers.end(),
                                                   [](const std::string& call) { return call.starts_with("FillRect("); })),
            points);
  EXPECT_EQ(points, table.Rows.size());
}

// What the picture says where it has no point to draw.
TEST(ConvergencePlot, AnEmptyPictureSaysWhy) {
  TConvergenceRow withoutIntegral;
  withoutIntegral.PartCount = 2;
  TConvergenceRow onlyRounding = withoutIntegral;
  onlyRounding.Distances[0] = 1e-17L;
  const struct {
    const char* Case;
    std::vector<TConvergenceRow> Rows;
    const char* Message;
  } Cases[] = {
      {"no rows yet", {}, NoRowsYetText},
      {"no integral", {withoutIntegral}, NoDistancesText},
      {"distances within rounding", {onlyRounding}, OnlyRoundingText},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Case);
    TRecordingCanvas canvas;
    DrawConvergencePlot(canvas, Width, Height, c.Rows, ConvergenceLargestPartCount);
    const std::vector<std::string> texts = canvas.Starting("TextOut(");
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.back().ends_with(std::string(",") + c.Message + ")")) << texts.back();
    for (const TColor color : {clMaroon, clNavy, clGreen, clPurple}) {
      char call[32];
      std::snprintf(call, sizeof call, "PenColor(%06x)", color);
      EXPECT_FALSE(Recorded(canvas, call)) << call;
    }
  }
}

} // namespace
