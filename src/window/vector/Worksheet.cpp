/*
 * Builds the worksheet in two stages: first all its text as plain lines, then the page that places
 * heading, picture and lines from top to bottom. WorksheetTaskOf gathers the typed texts for
 * display and the parsed values for computing. WorksheetTextLines computes the sums and the table
 * from the values, and joins table cells with tabs; WorksheetPdfBytes recognises a table row by
 * those tabs. The text is made before the picture is drawn, because the number of lines decides
 * how much room the picture gets.
 */
#include "window/vector/Worksheet.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>

#include "convergence/ConvergenceTable.h"
#include "convergence/ConvergenceCells.h"
#include "sums/TermProgram.h"
#include "platform/FloatEnvironment.h"
#include "window/form/FormFonts.h"
#include "window/form/Unit1.h"
#include "window/vector/VectorTexts.h"

namespace {

// Kinds, SumColumns and SumKindNames share one order, upper sum first; WorksheetTextLines pairs
// names with columns by index, so a change to one order must be made in all.
constexpr TSumKind Kinds[] = {skUpper, skLower, skMidpoint, skRandom};
constexpr TConvergenceColumn SumColumns[] = {ccUpper, ccLower, ccMidpoint, ccRandom};
constexpr int Resolution = 96;   // pixels to the inch: one unit per pixel of the picture
constexpr int PageMargin = 56;   // about 15 mm
constexpr int LineGap = 4;

// The four sums for the task's n, computed as the table computes its rows.
TConvergenceRow RowOfTask(const TWorksheetTask& task) {
  EnsureFloatEnvironment();
  const TTermProgram term(task.Term);
  TConvergenceRow row;
  row.PartCount = task.PartCount;
  for (const TSumKind kind : Kinds) {
    TRandomGenerator random;  // seed 0, as in every row of the table
    row.Sums[static_cast<std::size_t>(kind - 1)] =
        ComputePartitionSum({term.Program(), task.A, task.B, task.PartCount, kind}, random);
  }
  const TPartitionSum& upper = row.Sum(skUpper);
  const TPartitionSum& lower = row.Sum(skLower);
  // Without a value for both sums the difference keeps its initial state.
  if (upper.Outcome == TSumOutcome::Value && lower.Outcome == TSumOutcome::Value)
    row.Difference = upper.Value - lower.Value;
  return row;
}

} // namespace

// The typed texts and the parsed values stand side by side: a term typed as "0,5*x" is shown that
// way but computed from its decimal-point form.
TWorksheetTask WorksheetTaskOf(const TForm1& form) {
  return {form.Edit1->text(), form.Edit2->text(),  form.Edit3->text(),  form.Edit4->text(),
          form.Task.Term,     form.Task.IntervalA, form.Task.IntervalB, form.Task.PartCount};
}

QStringList WorksheetTextLines(const TWorksheetTask& task) {
  QStringList lines;
  // One call with all four texts replaces the places in a single pass, so a "%2" inside a typed
  // term is not filled in by a later argument.
  lines << QString::fromUtf8(WorksheetTaskText)
               .arg(task.TermText, task.IntervalAText, task.IntervalBText, task.PartCountText);
  lines << QString();
  const TConvergenceRow row = RowOfTask(task);
  for (int k = 0; k < 4; ++k)
    lines << QString::fromUtf8(SumKindNames[k]) + QStringLiteral(" = ") +
                 QString::fromStdString(ConvergenceCellText(row, SumColumns[k]));
  lines << QString::fromUtf8(WorksheetDifferenceText) + QStringLiteral(" = ") +
               QString::fromStdString(ConvergenceCellText(row, ccDifference));
  lines << QString();
  lines << QString::fromUtf8(WorksheetTableHeading);
  QStringList header;
  for (int column = 0; column < ConvergenceSumColumnCount; ++column) header << QString::fromUtf8(ConvergenceHeaders[column]);
  // The tab marks the line as a table row; the first such line is drawn as the header.
  lines << header.join(QLatin1Char('\t'));
  const TConvergenceTask table{.Term = task.Term, .A = task.A, .B = task.B, .Largest = WorksheetLargestPartCount,
                               .Integral = std::nullopt};
  for (const TConvergenceRow& tableRow : ComputeConvergenceTable(table).Rows) {
    QStringList cells;
    for (int column = 0; column < ConvergenceSumColumnCount; ++column)
      cells << QString::fromStdString(ConvergenceCellText(tableRow, static_cast<TConvergenceColumn>(column)));
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines;
}

QByteArray WorksheetPdfBytes(TExprEngine& engine, const TPictureRequest& picture, const TWorksheetTask& task) {
  const QStringList lines = WorksheetTextLines(task);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setTitle(QString::fromUtf8(WorksheetTitle));
  pdf.setCreator(QString::fromUtf8(PictureTitle));
  pdf.setResolution(Resolution);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter(&pdf);
  const QRect page = painter.viewport();
  // An A4 page is about 794 pixels wide at this resolution, which leaves about 682 between the
  // margins.
  const int width = page.width() - 2 * PageMargin;
  int y = PageMargin;

  QFont heading = BaseFont();
  heading.setPixelSize(22);
  heading.setBold(true);
  painter.setFont(heading);
  painter.setPen(Qt::black);
  const int headingHeight = QFontMetrics(heading).height();
  painter.drawText(QRect(PageMargin, y, width, headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(WorksheetTitle));
  y += headingHeight + 2 * LineGap;

  // The picture in the page's width, at most as large as on the screen, in the middle.
  QFont body = BaseFont();
  body.setPixelSize(13);
  const QFontMetrics bodyMetrics(body);
  // The text's height is estimated in advance, each line as one row of body type and one row more,
  // since the picture above it must be scaled first.
  const int textHeight = (static_cast<int>(lines.size()) + 1) * (bodyMetrics.height() + LineGap);
  const int pictureHeight = PictureDocumentHeight(picture);
  // At least 1, so that the scale stays positive when the text leaves no room.
  const double room = std::max(1, page.height() - PageMargin - y - textHeight - 2 * LineGap);
  // The tightest limit wins, and 1.0 prevents enlarging. With a width of 682, a picture of 665 by
  // 689 and a room of 500, the candidates are 1.0, 1.026 and 0.726; the picture shrinks to about
  // 483 wide and starts at about 156.
  const double scale = std::min({1.0, static_cast<double>(width) / picture.Width, room / pictureHeight});
  const double pictureLeft = PageMargin + (width - picture.Width * scale) / 2;
  painter.save();
  // Shifting before scaling keeps the offset in page pixels; the other way round it would shrink
  // with the picture.
  painter.translate(pictureLeft, y);
  painter.scale(scale, scale);
  PaintPicture(painter, engine, picture);
  painter.restore();
  y += static_cast<int>(pictureHeight * scale + 0.5) + 3 * LineGap;

  // The restore has brought back the heading's font, so the body font is set only now.
  painter.setFont(body);
  painter.setPen(Qt::black);
  // Table cells in columns of equal width after a narrow one for n, in a smaller face so that
  // all eight fit; the header wrapped onto two lines. The rest as running text.
  QFont tableFont = body;
  tableFont.setPixelSize(11);
  QFont headerFont = tableFont;
  headerFont.setPixelSize(10);
  const QFontMetrics tableMetrics(tableFont);
  bool header = true;
  for (const QString& line : lines) {
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() > 1) {
      const int countWidth = width / 14;
      // With a width of 682 and eight cells, n gets 682 / 14 = 48 and the others (682 - 48) / 7 =
      // 90 each; 48 + 7 * 90 = 678 stays within the width.
      const int cellWidth = (width - countWidth) / static_cast<int>(cells.size() - 1);
      const int rowHeight = (header ? 2 : 1) * tableMetrics.height();
      painter.setFont(header ? headerFont : tableFont);
      for (int i = 0; i < cells.size(); ++i) {
        const int left = PageMargin + (i == 0 ? 0 : countWidth + (i - 1) * cellWidth);
        const int cellRoom = (i == 0 ? countWidth : cellWidth) - LineGap;
        painter.drawText(QRect(left, y, cellRoom, rowHeight),
                         Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, cells[i]);
      }
      // The measuring of running text below uses the painter's current font, so the body font must
      // be back.
      painter.setFont(body);
      y += rowHeight + LineGap;
      header = false;
      continue;
    }
    // Only the wrapped height is wanted here; the page's height serves as ample room for
    // measuring.
    const QRect bounds = painter.boundingRect(QRect(PageMargin, y, width, page.height()), Qt::TextWordWrap, line);
    painter.drawText(QRect(PageMargin, y, width, bounds.height()), Qt::TextWordWrap, line);
    // An empty line measures less than a row of type; the body height turns it into a visible gap.
    y += std::max(bounds.height(), bodyMetrics.height()) + LineGap;
  }
  return bytes;
}
