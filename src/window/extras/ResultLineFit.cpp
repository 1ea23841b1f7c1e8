#include "window/extras/ResultLineFit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <algorithm>

#include "plot/ResultText.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/extras/ExtrasTexts.h"
#include "window/form/FormFonts.h"
#include "window/form/Unit1.h"

namespace {

// The lines of a wrapped value are kept on the label, so that painting finds them.
constexpr const char* RowsProperty = "streifenResultRows";

// Rows of the result panel lie 24 pixels apart; a wrapped value stays within its row.
constexpr int RowPitch = 24;
constexpr int SmallestSingleLinePixels = 8;
constexpr int SmallestWrappedPixels = 6;

// The last column a value may use: the panel's bevel line at its right edge stays free.
int AvailableWidth(const QLabel& label) {
  const QWidget* panel = label.parentWidget();
  const int rightEdge = panel ? panel->width() - 1 : label.x() + label.width();
  return rightEdge - label.x();
}

// Breaks the text into pieces no wider than width, as many characters on each as fit.
QStringList BreakAnywhere(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList rows;
  QString row;
  for (const QChar c : text) {
    if (!row.isEmpty() && metrics.horizontalAdvance(row + c) > width) {
      rows << row;
      row.clear();
    }
    row += c;
  }
  if (!row.isEmpty()) rows << row;
  return rows;
}

class TResultLineWatcher final : public QObject {
public:
  TResultLineWatcher(TForm1& form, TConvergenceEntry& convergence) : QObject(&form), Form(form), Convergence(convergence) {}

private:
  TForm1& Form;
  TConvergenceEntry& Convergence;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // The value moves with the width of the index; a new width of its own text may need
      // another font.
      FitResultLine(*label);
      return false;
    case QEvent::Paint:
      return PaintRows(*label);
    case QEvent::ContextMenu: {
      QMenu menu(label);
      QAction* copy = label->text().isEmpty() ? nullptr : menu.addAction(QString::fromUtf8(CopyValueText));
      QAction* convergence = menu.addAction(QString::fromUtf8(OpenConvergenceText));
      if (menu.isEmpty()) return true;
      QAction* chosen = menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
      if (chosen && chosen == copy) CopyValue(*label);
      if (chosen && chosen == convergence) Form.RunHandler([this] { Convergence.Show(); });
      return true;
    }
    case QEvent::ShortcutOverride:
      // Ctrl+C on a focused value line copies the value, not the window's picture.
      if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopyValue(*label);
        return true;
      }
      return false;
    default:
      return false;
    }
  }

private:
  static void CopyValue(const QLabel& label) {
    if (!label.text().isEmpty()) QGuiApplication::clipboard()->setText(ResultLineCopyText(label));
  }

  // A wrapped value is drawn line by line; a single line is left to the label.
  static bool PaintRows(QLabel& label) {
    const QStringList rows = ResultLineRows(label);
    if (rows.size() < 2) return false;
    QPainter painter(&label);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(QPalette::WindowText));
    const QFontMetrics metrics(label.font());
    for (int i = 0; i < rows.size(); ++i) painter.drawText(0, i * metrics.lineSpacing() + metrics.ascent(), rows[i]);
    return true;
  }
};

void SetRows(QLabel& label, const QStringList& rows) { label.setProperty(RowsProperty, rows); }

} // namespace

void FitResultLine(QLabel& label) {
  // Fitting resizes the label, and the resize must not start another fit.
  static bool fitting = false;
  if (fitting) return;
  fitting = true;
  struct TDone {
    ~TDone() { fitting = false; }
  } done;
  const QString text = label.text();
  const QFont large = LargeFont();
  const int lineHeight = QFontMetrics(large).height();
  SetRows(label, {});
  label.setToolTip(text);
  if (label.font() != large) label.setFont(large);
  label.adjustSize();
  const int available = AvailableWidth(label);
  if (text.isEmpty() || label.width() <= available) return;

  // One line in a smaller font, centred in the height of the large one.
  QFont font = large;
  for (int pixels = large.pixelSize() - 1; pixels >= SmallestSingleLinePixels; --pixels) {
    font.setPixelSize(pixels);
    label.setFont(font);
    label.adjustSize();
    if (label.width() <= available) {
      label.resize(label.width(), std::max(label.height(), lineHeight));
      return;
    }
  }

  // Several lines within the row, the largest font that lets them fit.
  QStringList rows;
  for (int pixels = SmallestSingleLinePixels + 2; pixels >= SmallestWrappedPixels; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    rows = BreakAnywhere(text, metrics, std::max(available, 1));
    if (rows.size() * metrics.lineSpacing() <= RowPitch) break;
  }
  label.setFont(font);
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QString& row : rows) width = std::max(width, metrics.horizontalAdvance(row));
  SetRows(label, rows);
  label.resize(width, static_cast<int>(rows.size()) * metrics.lineSpacing());
  label.update();
}

QStringList ResultLineRows(const QLabel& label) {
  const QStringList rows = label.property(RowsProperty).toStringList();
  return rows.isEmpty() ? QStringList{label.text()} : rows;
}

void WatchResultLines(TForm1& form, TConvergenceEntry& convergence) {
  auto* watcher = new TResultLineWatcher(form, convergence);
  for (const TSumKind kind : SumKinds) {
    QLabel* const label = form.ResultLine(kind);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Clicking a line gives it the focus for Ctrl+C; it stays out of the tab sequence.
    label->setFocusPolicy(Qt::ClickFocus);
    label->installEventFilter(watcher);
  }
}

QString ResultLineCopyText(const QLabel& label) {
  if (label.hasSelectedText()) return label.selectedText();
  return QString::fromStdString(ResultLineValue(label.text().toStdString()));
}
