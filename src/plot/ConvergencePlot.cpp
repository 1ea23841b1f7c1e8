/*
 * Paints a log-log chart of distances against n on a canvas. A frame is worked out first from the
 * picture's size and the drawable distances, and its two mappings then place grid, lines and
 * markers, so that these agree to the pixel. One test of a row's value decides for the scale, the
 * curves and the empty message alike what counts as a point, which also keeps zero and non-finite
 * distances away from the logarithm. Painting runs from back to front: white ground, grid with
 * labels, then either a centred message or the curves and the legend over them.
 */
#include "plot/ConvergencePlot.h"

#include <algorithm>
#include <cmath>

#include "convergence/ConvergenceText.h"
#include "sums/TaskState.h"
#include "platform/Color.h"

namespace {

// The drawing order only; the two tables below are read through IndexOf, so their entries must
// follow the values of TSumKind from skUpper on.
constexpr TSumKind Kinds[] = {skUpper, skLower, skMidpoint, skRandom};
// The upper sum is drawn widest and first: where the lower sum's points fall on the same
// pixels (a function whose steps are alike at both ends), a seam of maroon still shows.
constexpr int LineWidths[] = {4, 2, 2, 2};
// A marker is 2 * half + 1 pixels wide and high: 7 for the upper sum, 5 for the others.
constexpr int MarkerHalves[] = {3, 2, 2, 2};
constexpr TColor GridColor = RgbColor(224, 224, 224);

// Room for the labels around the box: the distances' decades on the left, the n below.
constexpr int MarginLeft = 56;
constexpr int MarginRight = 14;
constexpr int MarginTop = 24;
constexpr int MarginBottom = 34;
// Below this the picture is only white: no box fits with its labels.
constexpr int SmallestWidth = MarginLeft + MarginRight + 40;
constexpr int SmallestHeight = MarginTop + MarginBottom + 40;
constexpr int LegendRowHeight = 16;
constexpr int MostDecadeLabels = 8;

// The same index serves a row's Sums, Distances and Meaningful and the headers from ccUpper on. A
// kind below skUpper would wrap to a huge index.
std::size_t IndexOf(TSumKind kind) { return static_cast<std::size_t>(kind - skUpper); }

// The order of the tests matters: the distance is dereferenced only once it is known to be there.
// A distance of exactly 0 has no place on a logarithmic scale, and NaN fails the comparison.
bool Drawn(const TConvergenceRow& row, std::size_t k) {
  return row.Meaningful[k] && row.Distances[k] && *row.Distances[k] > 0 && std::isfinite(*row.Distances[k]);
}

const char* KindName(TSumKind kind) { return ConvergenceHeaders[ccUpper + IndexOf(kind)]; }

// The message where no point is drawn; nullptr when there are points.
const char* EmptyMessage(const std::vector<TConvergenceRow>& rows) {
  if (rows.empty()) return NoRowsYetText;
  bool distances = false;
  for (const TConvergenceRow& row : rows)
    for (std::size_t k = 0; k < row.Sums.size(); ++k) {
      if (Drawn(row, k)) return nullptr;
      // Remembers that some distance exists even though it cannot be drawn; this separates "only
      // rounding" from "no integral".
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
  // Rounded up: a span of 20 decades gives (20 + 7) / 8 = 3, so the labels stand at offsets 0, 3,
  // 6 up to 18 from the lowest decade.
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
  // Drawn after the grid so that black covers the lines of the lowest and highest decade.
  // FrameRect leaves out its right and bottom bound, hence the + 1 to put the border on the
  // frame's own edge pixels.
  canvas.FrameRect(frame.Left, frame.Top, frame.Right + 1, frame.Bottom + 1);
  canvas.SetBrushColor(clWhite);
  canvas.TextOut(frame.Right - canvas.TextWidth(ConvergenceAxisNText), frame.Bottom + 5 + 13, ConvergenceAxisNText);
  canvas.TextOut(frame.Left, frame.Top - 4 - canvas.TextHeight(ConvergenceAxisDistanceText),
                 ConvergenceAxisDistanceText);
}

void DrawKind(TCanvas& canvas, const TConvergenceFrame& frame, const std::vector<TConvergenceRow>& rows,
              TSumKind kind) {
  const std::size_t k = IndexOf(kind);
  canvas.SetPenColor(SumKindColor(kind));
  canvas.SetPenWidth(LineWidths[k]);
  const TConvergenceRow* previous = nullptr;
  for (const TConvergenceRow& row : rows) {
    if (!Drawn(row, k)) {
      // A row without a point breaks the line: its neighbours are not joined across the gap.
      previous = nullptr;
      continue;
    }
    const int column = frame.Column(static_cast<double>(row.PartCount));
    const int line = frame.Row(*row.Distances[k]);
    if (previous) canvas.LineTo(column, line);
    // Needed for the first point after a gap as well, where no line has set the current point.
    canvas.MoveTo(column, line);
    previous = &row;
  }
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(SumKindColor(kind));
  // A second pass for the markers, which also show a point that has no drawable neighbour and
  // therefore no line.
  for (const TConvergenceRow& row : rows) {
    if (!Drawn(row, k)) continue;
    const int column = frame.Column(static_cast<double>(row.PartCount));
    const int line = frame.Row(*row.Distances[k]);
    const int half = MarkerHalves[k];
    canvas.FillRect(column - half, line - half, column + half + 1, line + half + 1);
  }
}

// The legend in the box's top right corner, where the falling lines leave room.
void DrawLegend(TCanvas& canvas, const TConvergenceFrame& frame, const std::vector<TConvergenceRow>& rows) {
  canvas.SetFontSize(8);
  canvas.SetFontBold(false);
  int width = 0;
  for (const TSumKind kind : Kinds) width = std::max(width, canvas.TextWidth(ConvergenceLegendText(rows, kind)));
  // 22 pixels for the colour square and its gaps before the text, 8 after it up to the box's edge.
  const int left = frame.Right - width - 30;
  const int top = frame.Top + 6;
  const int bottom = top + 4 * LegendRowHeight + 6;
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(left, top, frame.Right - 5, bottom);
  canvas.SetBrushColor(clGray);
  canvas.FrameRect(left, top, frame.Right - 5, bottom);
  for (const TSumKind kind : Kinds) {
    const int row = top + 4 + static_cast<int>(IndexOf(kind)) * LegendRowHeight;
    canvas.SetBrushColor(SumKindColor(kind));
    canvas.FillRect(left + 6, row + 3, left + 16, row + 13);
    canvas.SetBrushColor(clWhite);
    canvas.TextOut(left + 22, row, ConvergenceLegendText(rows, kind));
  }
}

} // namespace

// With Left 56, Right 385 and n from 2 to 2000, n = 20 has the share 1/3 and lands on 56 + 109.67,
// rounded to column 166. An n below 2 is held at the left edge.
int TConvergenceFrame::Column(double n) const {
  const double share = (std::log10(n) - LogNLow) / (LogNHigh - LogNLow);
  const double column = Left + share * (Right - Left);
  return static_cast<int>(std::lround(std::clamp(column, static_cast<double>(Left), static_cast<double>(Right))));
}

// Rows grow downwards, so the share is taken off Bottom. With Top 24, Bottom 265 and decades -4 to
// 0, the distance 0.001 has the share 0.25 and lands on 204.75, rounded to row 205.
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
  // The lower bound keeps the box at least one pixel wide for callers that ask for a frame without
  // checking the size first.
  frame.Right = std::max(frame.Left + 1, width - 1 - MarginRight);
  frame.Bottom = std::max(frame.Top + 1, height - 1 - MarginBottom);
  frame.LogNLow = std::log10(2.0);
  // At least one decade wide, so Column never divides by zero: largest = 5 still gives an axis up
  // to 20.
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
  // Widened to whole decades: distances from 0.003 to 0.2 give -3 and 0.
  frame.DecadeLow = static_cast<int>(std::floor(std::log10(smallest)));
  frame.DecadeHigh = static_cast<int>(std::ceil(std::log10(greatest)));
  // Happens when all drawn distances are the same exact power of ten, where floor and ceiling
  // meet; Row would then divide by zero.
  if (frame.DecadeHigh <= frame.DecadeLow) frame.DecadeHigh = frame.DecadeLow + 1;
  return frame;
}

std::string DecadeText(int exponent) {
  if (exponent == 0) return "1";
  if (exponent == 1) return "10";
  // Strings rather than characters, because a superscript takes more than one byte in UTF-8. The
  // digits are appended one by one: -12 becomes "10⁻¹²".
  static const char* const Superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = "10";
  if (exponent < 0) text += "⁻";
  const std::string digits = std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent);
  for (const char digit : digits) text += Superscripts[digit - '0'];
  return text;
}

std::string ConvergenceLegendText(const std::vector<TConvergenceRow>& rows, TSumKind kind) {
  return std::string(KindName(kind)) + ": " + ConvergenceOrderWord + " " +
         ConvergenceOrderText(ConvergenceOrder(rows, kind));
}

void DrawConvergencePlot(TCanvas& canvas, int width, int height, const std::vector<TConvergenceRow>& rows,
                         std::int64_t largest) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, width, height);
  // Checked only after the clearing, so that a picture shrunk too far leaves nothing of the former
  // one behind.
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
  for (const TSumKind kind : Kinds) DrawKind(canvas, frame, rows, kind);
  DrawLegend(canvas, frame, rows);
}
