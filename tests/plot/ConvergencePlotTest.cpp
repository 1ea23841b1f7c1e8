// The log-log picture of the window "Konvergenz": where the points go, their colours, the
// legend with the measured orders, and what an empty picture says.

#include "plot/ConvergencePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "convergence/ConvergenceCells.h"
#include "plot/RecordingCanvas.h"
#include "window/canvas/ImageCanvas.h"

namespace {

constexpr int Width = 600;
constexpr int Height = 360;
constexpr std::int64_t Largest = 1024;

// Rows n = 2 ... Largest where only kind has a distance, distance(n), standing clear of rounding.
template <class TDistance>
std::vector<TConvergenceRow> RowsOf(std::int32_t kind, TDistance distance) {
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

// On the image: each point in the colour of its kind's bars (the rules in teal and olive),
// white beside it, the box in black.
TEST(ConvergencePlot, PointsOfAKindShowInItsBarColour) {
  const struct {
    std::int32_t Kind;
    TColor Color;
  } Cases[] = {{skUpper, clMaroon},  {skLower, clNavy},
               {skMidpoint, clGreen}, {skRandom, clPurple},
               {TrapezoidRule, RgbColor(0, 128, 128)}, {SimpsonRule, RgbColor(128, 128, 0)}};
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
  for (const std::int32_t kind : {std::int32_t{skUpper}, std::int32_t{skLower}, std::int32_t{skMidpoint},
                                  std::int32_t{skRandom}, TrapezoidRule, SimpsonRule}) {
    const std::string legend = ConvergenceLegendText(table.Rows, kind);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& call) { return call.ends_with("," + legend + ")"); }))
        << legend;
  }
  // The numbers a lesson expects: about 1 for the upper sum of a monotone function, about 2
  // for the midpoints of a smooth one.
  EXPECT_EQ(ConvergenceLegendText(table.Rows, skUpper), "Obersumme: Ordnung 1,01");
  EXPECT_EQ(ConvergenceLegendText(table.Rows, skMidpoint), "Intervallmitten: Ordnung 2,00");
  // 2 for the trapezoid sum and 4 for Simpson's rule: their lines fall twice and four times as
  // steeply as the upper sum's.
  EXPECT_EQ(ConvergenceLegendText(table.Rows, TrapezoidRule), "Sehnentrapezregel: Ordnung 2,00");
  EXPECT_EQ(ConvergenceLegendText(table.Rows, SimpsonRule), "Keplersche Fassregel: Ordnung 4,00");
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

// 4-x^2 on [0; 2]: the midpoints' distance reaches the rounding of the double sums near
// 10^-10, from n = 65536 on, and the picture says so instead of ending the line silently.
TEST(ConvergencePlot, ALineEndedByRoundingIsNamed) {
  const TConvergenceTable table = ComputeConvergenceTable(
      {.Term = "4-x^2", .A = 0, .B = 2, .Largest = ConvergenceLargestPartCount, .Integral = 16.0L / 3});
  const std::vector<std::string> note = RoundingNoteLines(table.Rows);
  ASSERT_GE(note.size(), 2u);
  EXPECT_EQ(note[0], "Nicht gezeichnet, im Bereich der Rundungsfehler der Summen:");
  EXPECT_NE(std::find(note.begin(), note.end(), "Intervallmitten ab n = 65536"), note.end());
  TRecordingCanvas canvas;
  DrawConvergencePlot(canvas, Width, Height, table.Rows, ConvergenceLargestPartCount);
  for (const std::string& line : note) {
    const std::vector<std::string> texts = canvas.Starting("TextOut(");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& call) { return call.ends_with("," + line + ")"); }))
        << line;
  }
  // Lines that run to their last row need no note.
  EXPECT_EQ(RoundingNoteLines(RowsOf(skMidpoint, [](long double n) { return 1 / (n * n); })),
            std::vector<std::string>{});
  std::vector<TConvergenceRow> ended = RowsOf(skUpper, [](long double n) { return 1 / n; });
  for (TConvergenceRow& row : ended) row.Meaningful[0] = row.PartCount < 256;
  EXPECT_EQ(RoundingNoteLines(ended),
            (std::vector<std::string>{"Nicht gezeichnet, im Bereich der Rundungsfehler der Summen:", "Obersumme ab n = 256"}));
}

// The legend's text is as large as the window's own small print and keeps its distance from
// the legend's frame, also the longest entry, "Keplersche Fassregel: Ordnung nicht bestimmbar"
// of 4-x^2, whose Simpson's rule is exact from the first row on.
TEST(ConvergencePlot, TheLegendsTextKeepsClearOfItsFrame) {
  const TConvergenceTask Tasks[] = {
      {.Term = "exp(x)", .A = 0, .B = 1, .Largest = 4096, .Integral = std::expm1(1.0L)},
      {.Term = "4-x^2", .A = 0, .B = 2, .Largest = 4096, .Integral = 16.0L / 3},
  };
  for (const TConvergenceTask& task : Tasks) {
    SCOPED_TRACE(task.Term);
    const TConvergenceTable table = ComputeConvergenceTable(task);
    TRecordingCanvas recorded;
    DrawConvergencePlot(recorded, Width, Height, table.Rows, ConvergenceLargestPartCount);
    TImageCanvas canvas(Width, Height);
    DrawConvergencePlot(canvas, Width, Height, table.Rows, ConvergenceLargestPartCount);
    // The legend's frame, wherever the lines leave it room.
    const TConvergenceFrame frame = ConvergencePlotFrame(Width, Height, table.Rows, ConvergenceLargestPartCount);
    const TPlotPlace place = ConvergenceLegendPlace(frame);
    const int right = place.Right - 1;
    ASSERT_EQ(canvas.PixelAt(right, place.Top + 20), clGray);
    const int bottom = place.Bottom - 1;
    ASSERT_EQ(canvas.PixelAt(right, bottom), clGray);
    // Nothing but white in the six columns inside the frame, over every row of the legend.
    for (int y = place.Top + 2; y < bottom - 1; ++y)
      for (int x = right - 6; x < right; ++x)
        ASSERT_EQ(canvas.PixelAt(x, y), clWhite) << "text at " << x << "," << y;
    // The text at 9 points.
    const std::vector<std::string> calls = recorded.Calls;
    const auto text = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
      return call.starts_with("TextOut(") && call.find("Ordnung") != std::string::npos;
    });
    ASSERT_NE(text, calls.rend());
    const auto size = std::find_if(text, calls.rend(), [](const std::string& call) { return call.starts_with("FontSize("); });
    ASSERT_NE(size, calls.rend());
    EXPECT_EQ(*size, "FontSize(9)");
  }
  EXPECT_EQ(ConvergenceLegendText(ComputeConvergenceTable(Tasks[1]).Rows, SimpsonRule),
            "Keplersche Fassregel: Ordnung nicht bestimmbar");
}

// The legend stands where no line runs: every point of every drawn line, and every pixel along
// the segments between them, lies outside the legend's frame, which is drawn there. The six
// lines of exp(x) cross every corner of the box, where the legend stood before.
TEST(ConvergencePlot, TheLegendCoversNoLine) {
  const struct {
    const char* Term;
    double A, B;
    long double Integral;
  } Tasks[] = {{"exp(x)", 0, 1, std::expm1(1.0L)}, {"4-x^2", 0, 2, 16.0L / 3}, {"sin(x)", 0, 3, 1 - std::cos(3.0L)}};
  for (const auto& task : Tasks) {
    SCOPED_TRACE(task.Term);
    const TConvergenceTable table = ComputeConvergenceTable(
        {.Term = task.Term, .A = task.A, .B = task.B, .Largest = ConvergenceLargestPartCount, .Integral = task.Integral});
    TImageCanvas canvas(Width, Height);
    DrawConvergencePlot(canvas, Width, Height, table.Rows, ConvergenceLargestPartCount);
    const TConvergenceFrame frame = ConvergencePlotFrame(Width, Height, table.Rows, ConvergenceLargestPartCount);
    const TPlotPlace legend = ConvergenceLegendPlace(frame);
    EXPECT_EQ(canvas.PixelAt(legend.Left, legend.Top), clGray);
    EXPECT_EQ(canvas.PixelAt(legend.Right - 1, legend.Bottom - 1), clGray);
    for (std::size_t k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      // The point drawn before, where the line goes on from it.
      bool joined = false;
      int previousX = 0, previousY = 0;
      for (const TConvergenceRow& row : table.Rows) {
        if (!row.Meaningful[k] || !row.Distances[k] || !(*row.Distances[k] > 0)) {
          joined = false;
          continue;
        }
        const int x = frame.Column(static_cast<double>(row.PartCount));
        const int y = frame.Row(*row.Distances[k]);
        const int fromX = joined ? previousX : x, fromY = joined ? previousY : y;
        const int steps = std::max({1, std::abs(x - fromX), std::abs(y - fromY)});
        for (int step = 0; step <= steps; ++step) {
          const int sx = fromX + (x - fromX) * step / steps;
          const int sy = fromY + (y - fromY) * step / steps;
          ASSERT_FALSE(legend.Contains(sx, sy)) << "n = " << row.PartCount << " at " << sx << "," << sy;
        }
        joined = true;
        previousX = x;
        previousY = y;
      }
    }
  }
}

} // namespace
