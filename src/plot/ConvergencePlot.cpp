#include "plot/ConvergencePlot.h"

#include <algorithm>
#include <cmath>

#include "convergence/ConvergenceCells.h"
#include "sums/TaskState.h"
#include "platform/Color.h"

namespace {

// The four kinds, then the trapezoid sum and Simpson's rule.
constexpr std::int32_t Kinds[] = {skUpper, skLower, skMidpoint, skRandom, TrapezoidRule, SimpsonRule};
constexpr std::size_t KindCount = sizeof(Kinds) / sizeof(Kinds[0]);
// The upper sum is drawn widest and first: where the lower sum's points fall on the same
// pixels (a function whose steps are alike at both ends), a seam of maroon still shows.
constexpr int LineWidths[] = {4, 2, 2, 2, 2, 2};
constexpr int MarkerHalves[] = {3, 2, 2, 2, 2, 2};
// The rules have no bars; their lines are teal and olive, apart from the four bar colours.
constexpr TColor TrapezoidColor = RgbColor(0, 128, 128);
constexpr TColor SimpsonColor = RgbColor(128, 128, 0);
constexpr TColor GridColor = RgbColor(224, 224, 224);

// Room for the labels around the box: the distances' decades on the left, the n below.
constexpr int MarginLeft = 56;
constexpr int MarginRight = 14;
constexpr int MarginTop = 24;
// Below the box: the n axis's labels, then the legend.
constexpr int AxisBelow = 34;
constexpr int LegendFontSize = 9;
constexpr int LegendRowHeight = 16;
// Between the legend's frame and what it holds.
constexpr int LegendPadding = 8;
constexpr int LegendColumns = 2;
constexpr int LegendHeight = LegendPadding + 3 * LegendRowHeight;
constexpr int MarginBottom = AxisBelow + LegendHeight + 2;
// Below this the picture is only white: no box fits with its labels.
constexpr int SmallestWidth = MarginLeft + MarginRight + 40;
constexpr int SmallestHeight = MarginTop + MarginBottom + 40;
constexpr int NoteRowHeight = 14;
constexpr int MostDecadeLabels = 8;

TColor KindColor(std::int32_t kind) {
  if (kind == TrapezoidRule) return TrapezoidColor;
  if (kind == SimpsonRule) return SimpsonColor;
  return SumKindColor(static_cast<TSumKind>(kind));
}

bool Drawn(const TConvergenceRow& row, std::size_t k) {
  return row.Meaningful[k] && row.Distances[k] && *row.Distances[k] > 0 && std::isfinite(*row.Distances[k]);
}

const char* KindName(std::int32_t kind) {
  if (kind == TrapezoidRule) return ConvergenceHeaders[ccTrapezoid];
  if (kind == SimpsonRule) return ConvergenceHeaders[ccSimpson];
  return ConvergenceHeaders[ccUpper + TableIndex(kind)];
}

// The message where no point is drawn; nullptr when there are points.
const char* EmptyMessage(const std::vector<TConvergenceRow>& rows) {
  if (rows.empty()) return NoRowsYetText;
  bool distances = false;
  for (const TConvergenceRow& row : rows)
    for (std::size_t k = 0; k < row.Sums.size(); ++k) {
      if (Drawn(row, k)) return nullptr;
      distances = distances || row.Distances[k].has_value();
    }
  return distances ? OnlyRoundingText : NoDistancesText;
}

void DrawGridAndLabels(TCanvas& canvas, const TConvergenceFrame& frame, std::int64_t largest) {
  canvas.SetPenWidth(1);
  canvas.SetFontSize(8);
  canvas.SetFontBold(false);
  canvas.SetBrushColor(clWhite);
  // n: the decades from 10 up to largest.
  for (int e = 1; std::pow(10.0, e) <= static_cast<double>(largest); ++e) {
    const int column = frame.Column(std::pow(10.0, e));
    canvas.SetPenColor(GridColor);
    canvas.MoveTo(column, frame.Top + 1);
    canvas.LineTo(column, frame.Bottom);
    const std::string label = DecadeText(e);
    canvas.TextOut(column - canvas.TextWidth(label) / 2, frame.Bottom + 5, label);
  }
  // The distances: every decade gets a line, at most MostDecadeLabels of them a label.
  const int span = frame.DecadeHigh - frame.DecadeLow;
  const int every = std::max(1, (span + MostDecadeLabels - 1) / MostDecadeLabels);
  for (int e = frame.DecadeLow; e <= frame.DecadeHigh; ++e) {
    const int row = frame.Row(std::pow(10.0L, static_cast<long double>(e)));
    canvas.SetPenColor(GridColor);
    canvas.MoveTo(frame.Left + 1, row);
    canvas.LineTo(frame.Right, row);
    if ((e - frame.DecadeLow) % every != 0) continue;
    const std::string label = DecadeText(e);
    canvas.TextOut(frame.Left - 6 - canvas.TextWidth(label), row - canvas.TextHeight(label) / 2, label);
  }
  canvas.SetBrushColor(clBlack);
  canvas.FrameRect(frame.Left, frame.Top, frame.Right + 1, frame.Bottom + 1);
  canvas.SetBrushColor(clWhite);
  canvas.TextOut(frame.Right - canvas.TextWidth(ConvergenceAxisNText), frame.Bottom + 5 + 13, ConvergenceAxisNText);
  canvas.TextOut(frame.Left, frame.Top - 4 - canvas.TextHeight(ConvergenceAxisDistanceText),
                 ConvergenceAxisDistanceText);
}

void DrawKind(TCanvas& canvas, const TConvergenceFrame& frame, const std::vector<TConvergenceRow>& rows,
              std::int32_t kind) {
  const std::size_t k = TableIndex(kind);
  canvas.SetPenColor(KindColor(kind));
  canvas.SetPenWidth(LineWidths[k]);
  const TConvergenceRow* previous = nullptr;
  for (const TConvergenceRow& row : rows) {
    if (!Drawn(row, k)) {
      previous = nullptr;
      continue;
    }
    const int column = frame.Column(static_cast<double>(row.PartCount));
    const int line = frame.Row(*row.Distances[k]);
    if (previous) canvas.LineTo(column, line);
    canvas.MoveTo(column, line);
    previous = &row;
  }
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(KindColor(kind));
  for (const TConvergenceRow& row : rows) {
    if (!Drawn(row, k)) continue;
    const int column = frame.Column(static_cast<double>(row.PartCount));
    const int line = frame.Row(*row.Distances[k]);
    const int half = MarkerHalves[k];
    canvas.FillRect(column - half, line - half, column + half + 1, line + half + 1);
  }
}

// The legend in pairs: the upper and lower sum, the midpoints and random points, the two rules.
void DrawLegend(TCanvas& canvas, const TPlotPlace& place, const std::vector<TConvergenceRow>& rows) {
  constexpr int Swatch = 10;
  canvas.SetFontSize(LegendFontSize);
  canvas.SetFontBold(false);
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(place.Left, place.Top, place.Right, place.Bottom);
  canvas.SetBrushColor(clGray);
  canvas.FrameRect(place.Left, place.Top, place.Right, place.Bottom);
  // The second column starts after the widest entry of the first: a long one of its own ("...
  // Ordnung nicht bestimmbar") keeps the room up to the frame.
  int firstWidth = 0;
  for (const std::int32_t kind : Kinds)
    if (TableIndex(kind) % LegendColumns == 0)
      firstWidth = std::max(firstWidth, canvas.TextWidth(ConvergenceLegendText(rows, kind)));
  const int columnWidth = Swatch + 6 + firstWidth + 2 * LegendPadding;
  for (const std::int32_t kind : Kinds) {
    const std::string text = ConvergenceLegendText(rows, kind);
    const int index = static_cast<int>(TableIndex(kind));
    const int row = place.Top + LegendPadding / 2 + index / LegendColumns * LegendRowHeight;
    const int middle = row + LegendRowHeight / 2;
    const int left = place.Left + LegendPadding + index % LegendColumns * columnWidth;
    canvas.SetBrushColor(KindColor(kind));
    canvas.FillRect(left, middle - Swatch / 2, left + Swatch, middle + Swatch / 2);
    canvas.SetBrushColor(clWhite);
    canvas.TextOut(left + Swatch + 6, middle - canvas.TextHeight(text) / 2, text);
  }
}

// The note on lines ended by rounding, in the lower left corner, which falling lines leave free.
void DrawRoundingNote(TCanvas& canvas, const TConvergenceFrame& frame, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  canvas.SetFontSize(8);
  canvas.SetFontBold(false);
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, canvas.TextWidth(line));
  const int left = frame.Left + 5;
  const int bottom = frame.Bottom - 5;
  const int top = bottom - 6 - static_cast<int>(lines.size()) * NoteRowHeight;
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(left, top, std::min(frame.Right - 5, left + width + 10), bottom);
  for (std::size_t i = 0; i < lines.size(); ++i)
    canvas.TextOut(left + 5, top + 3 + static_cast<int>(i) * NoteRowHeight, lines[i]);
}

} // namespace

int TConvergenceFrame::Column(double n) const {
  const double share = (std::log10(n) - LogNLow) / (LogNHigh - LogNLow);
  const double column = Left + share * (Right - Left);
  return static_cast<int>(std::lround(std::clamp(column, static_cast<double>(Left), static_cast<double>(Right))));
}

int TConvergenceFrame::Row(long double distance) const {
  const long double share = (std::log10(distance) - DecadeLow) / static_cast<long double>(DecadeHigh - DecadeLow);
  const long double row = Bottom - share * (Bottom - Top);
  return static_cast<int>(std::lround(std::clamp<long double>(row, Top, Bottom)));
}

TConvergenceFrame ConvergencePlotFrame(int width, int height, const std::vector<TConvergenceRow>& rows,
                                       std::int64_t largest) {
  TConvergenceFrame frame;
  frame.Left = MarginLeft;
  frame.Top = MarginTop;
  frame.Right = std::max(frame.Left + 1, width - 1 - MarginRight);
  frame.Bottom = std::max(frame.Top + 1, height - 1 - MarginBottom);
  frame.LogNLow = std::log10(2.0);
  frame.LogNHigh = std::max(std::log10(static_cast<double>(largest)), frame.LogNLow + 1);
  bool any = false;
  long double smallest = 0, greatest = 0;
  for (const TConvergenceRow& row : rows)
    for (std::size_t k = 0; k < row.Sums.size(); ++k) {
      if (!Drawn(row, k)) continue;
      const long double distance = *row.Distances[k];
      smallest = any ? std::min(smallest, distance) : distance;
      greatest = any ? std::max(greatest, distance) : distance;
      any = true;
    }
  if (!any) {
    frame.DecadeLow = -1;
    frame.DecadeHigh = 0;
    return frame;
  }
  frame.DecadeLow = static_cast<int>(std::floor(std::log10(smallest)));
  frame.DecadeHigh = static_cast<int>(std::ceil(std::log10(greatest)));
  if (frame.DecadeHigh <= frame.DecadeLow) frame.DecadeHigh = frame.DecadeLow + 1;
  return frame;
}

TPlotPlace ConvergenceLegendPlace(const TConvergenceFrame& frame) {
  const int top = frame.Bottom + AxisBelow;
  return {frame.Left, top, frame.Right + 1, top + LegendHeight};
}

std::string DecadeText(int exponent) {
  if (exponent == 0) return "1";
  if (exponent == 1) return "10";
  static const char* const Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = "10";
  if (exponent < 0) text += "⁻";
  const std::string digits = std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent);
  for (const char digit : digits) text += Superscripts[digit - '0'];
  return text;
}

std::string ConvergenceLegendText(const std::vector<TConvergenceRow>& rows, std::int32_t kind) {
  return std::string(KindName(kind)) + ": " + ConvergenceOrderWord + " " +
         ConvergenceOrderText(ConvergenceOrder(rows, kind));
}

std::vector<std::string> RoundingNoteLines(const std::vector<TConvergenceRow>& rows) {
  std::vector<std::string> lines;
  for (const std::int32_t kind : Kinds) {
    const std::size_t k = TableIndex(kind);
    bool drawnBefore = false;
    std::int64_t leftOut = 0;
    for (const TConvergenceRow& row : rows) {
      const bool rounding = !Drawn(row, k) && row.Distances[k] && *row.Distances[k] > 0 &&
                            std::isfinite(*row.Distances[k]);
      if (Drawn(row, k)) {
        drawnBefore = true;
        leftOut = 0;
      } else if (rounding && drawnBefore && leftOut == 0) {
        leftOut = row.PartCount;
      }
    }
    if (leftOut == 0) continue;
    std::string line = RoundingNoteLine;
    line.replace(line.find("%1"), 2, KindName(kind));
    line.replace(line.find("%2"), 2, std::to_string(leftOut));
    lines.push_back(line);
  }
  if (!lines.empty()) lines.insert(lines.begin(), RoundingNoteHeading);
  return lines;
}

void DrawConvergencePlot(TCanvas& canvas, int width, int height, const std::vector<TConvergenceRow>& rows,
                         std::int64_t largest) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, width, height);
  if (width < SmallestWidth || height < SmallestHeight) return;
  const TConvergenceFrame frame = ConvergencePlotFrame(width, height, rows, largest);
  DrawGridAndLabels(canvas, frame, largest);
  if (const char* message = EmptyMessage(rows)) {
    canvas.SetFontSize(8);
    canvas.SetBrushColor(clWhite);
    canvas.TextOut((frame.Left + frame.Right - canvas.TextWidth(message)) / 2,
                   (frame.Top + frame.Bottom - canvas.TextHeight(message)) / 2, message);
    return;
  }
  for (const std::int32_t kind : Kinds) DrawKind(canvas, frame, rows, kind);
  DrawRoundingNote(canvas, frame, RoundingNoteLines(rows));
  DrawLegend(canvas, ConvergenceLegendPlace(frame), rows);
}
