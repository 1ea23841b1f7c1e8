#include "window/extras/PairedSumsView.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>

#include "sums/TaskState.h"
#include "window/extras/ExtrasTexts.h"
#include "window/extras/PlotMenu.h"
#include "window/form/FormFonts.h"
#include "window/form/Unit1.h"

namespace {

// The difference stands in the strip between the last sum button and the result panel, in
// line with the panel's letters: beside the values at any length, and in one place as the
// slider makes them longer.
constexpr int DifferenceIndent = 8;

} // namespace

TPairedSumsView::TPairedSumsView(TForm1& form) : QObject(&form), Form(form) {
  FDifferenceLine = new QLabel(form.Panel1);
  FDifferenceLine->setObjectName(QStringLiteral("PairedDifferenceLine"));
  FDifferenceLine->setFont(IndexFont());
  FDifferenceLine->hide();
  form.DrawingPass().PairedDifferenceShown = [this](const std::string& text) {
    ShowDifference(QString::fromStdString(text));
  };
  // Any change of the two lines (a new value, the blanking after an edit) repaints them.
  form.Label10->installEventFilter(this);
  form.Label11->installEventFilter(this);
}

void TPairedSumsView::AddToMenu(TPlotMenu& plotMenu) {
  plotMenu.AddGroup([this](TPlotMenu& plotMenu, QMenu& menu) {
    QAction* entry = plotMenu.AddEntry(menu, QString::fromUtf8(PairedSumsText), [this] { SetOn(!IsOn()); });
    entry->setCheckable(true);
    entry->setChecked(IsOn());
  });
}

bool TPairedSumsView::IsOn() const { return Form.DrawingPass().PairedSums; }

void TPairedSumsView::SetOn(bool on) {
  Form.DrawingPass().PairedSums = on;
  if (!on) {
    FDifferenceLine->hide();
    Form.DrawPlot(false);
    return;
  }
  // Pressed as the user presses it, so that the slider of "Konvergenz" repeats it too.
  (Form.Task.SumKind == skLower ? Form.BitBtn11 : Form.BitBtn10)->click();
}

void TPairedSumsView::ShowDifference(const QString& text) {
  FDifferenceLine->setText(text);
  // The lines are written after the difference is handed over; their captions are compared
  // when they next paint.
  UpperCaption.clear();
  LowerCaption.clear();
  DifferencePending = true;
}

bool TPairedSumsView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && (watched == Form.Label10 || watched == Form.Label11)) {
    if (DifferencePending) {
      DifferencePending = false;
      UpperCaption = Form.Label10->text();
      LowerCaption = Form.Label11->text();
    }
    const bool current = IsOn() && !UpperCaption.isEmpty() && Form.Label10->text() == UpperCaption &&
                         Form.Label11->text() == LowerCaption;
    if (current) PlaceDifference();
    if (FDifferenceLine->isVisible() != current) FDifferenceLine->setVisible(current);
  }
  return false;
}

void TPairedSumsView::PlaceDifference() {
  FDifferenceLine->adjustSize();
  const QWidget& buttons = *Form.BitBtn13;
  const QWidget& panel = *Form.Panel2;
  const int gapTop = buttons.y() + buttons.height();
  const int x = panel.x() + DifferenceIndent;
  const int y = gapTop + (panel.y() - gapTop - FDifferenceLine->height()) / 2;
  if (FDifferenceLine->pos() != QPoint(x, y)) FDifferenceLine->move(x, y);
}
