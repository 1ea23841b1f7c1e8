#include "window/convergence/ConvergenceWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QShortcut>
#include <QSlider>
#include <QTableWidget>

#include <utility>

#include "convergence/ConvergenceCells.h"
#include "convergence/MissedExtremes.h"
#include "sums/DecimalComma.h"
#include "integral/IntegralText.h"
#include "window/convergence/PartCountSlider.h"
#include "sums/SumValueText.h"
#include "platform/NumberText.h"
#include "plot/ConvergencePlot.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/convergence/SliderStep.h"
#include "window/form/FormFonts.h"
#include "window/canvas/ImageCanvas.h"
#include "window/form/Unit1.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString ValueWithBound(const TIntegralResult& result) {
  if (result.Outcome != TIntegralOutcome::Value) return Utf8(IntegralVerdictText(result.Outcome));
  const TIntegralTexts texts = IntegralTexts(result.Value, result.Bound);
  return Utf8(ValueWithBoundText).arg(Utf8(texts.Value), Utf8(texts.Bound));
}

QString BoundText(double bound) { return Utf8(PointToComma(FloatToStr(bound))); }

// Ctrl+C in a field without selected text is the window's copy of the table.
bool CopyOverrideOfEmptySelection(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
    return false;
  const auto* field = qobject_cast<QLineEdit*>(watched);
  return !field || !field->hasSelectedText();
}

} // namespace

TConvergenceWindow::TConvergenceWindow(TForm1& form, TSaveDialogs& saveDialogs, const TLastSumChoice& lastSum)
    : QWidget(&form, Qt::Window), Form(form), LastSum(lastSum), Export(saveDialogs, form.PassScheduler(), *this),
      Run(form.Dialogs()) {
  setObjectName(QString::fromLatin1(ConvergenceWindowName));
  setWindowTitle(Utf8(ConvergenceCaption));
  CreateConvergenceControls(*this, *this);
  PlaceBesideMainWindow(*this, form);
  ConnectControls();
  ConnectRun();
  RedrawPicture();
  ShowStatus();
}

TConvergenceWindow::~TConvergenceWindow() {
  // The form may be half gone already (it deletes its children last): only what is ours.
  Run.Cancel();
}

void TConvergenceWindow::ConnectControls() {
  const auto onClick = [this](QPushButton* button, void (TConvergenceWindow::*action)()) {
    connect(button, &QPushButton::clicked, this, [this, action] { Handle(action); });
  };
  onClick(RecomputeButton, &TConvergenceWindow::Recompute);
  onClick(CancelButton, &TConvergenceWindow::CancelComputation);
  onClick(ToleranceButton, &TConvergenceWindow::AskTolerance);
  onClick(CopyTableButton, &TConvergenceWindow::CopyTable);
  connect(SaveTableButton, &QPushButton::clicked, this, [this] { Form.RunHandler([this] { SaveTable(); }); });
  connect(ToleranceField, &QLineEdit::returnPressed, this, [this] { Handle(&TConvergenceWindow::AskTolerance); });
  connect(PartCountSlider, &QSlider::valueChanged, this, &TConvergenceWindow::SliderMoved);
  connect(Table, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { ContextMenu(*Table->viewport(), position, true); });
  connect(PictureView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { ContextMenu(*PictureView, position, false); });
  // Queued: the pass has ended and its handler returned before the window looks at the task.
  connect(&Form, &TForm1::PassEnded, this, &TConvergenceWindow::FollowMainWindow, Qt::QueuedConnection);

  auto* copy = new QShortcut(QKeySequence::Copy, this);
  copy->setContext(Qt::WindowShortcut);
  connect(copy, &QShortcut::activated, this, [this] { Handle(&TConvergenceWindow::CopyTable); });
  auto* save = new QShortcut(QKeySequence::Save, this);
  save->setContext(Qt::WindowShortcut);
  connect(save, &QShortcut::activated, this, [this] { Form.RunHandler([this] { SaveTable(); }); });
  // The field keeps Ctrl+C for selected text; the table's own copy of one cell gives way.
  ToleranceField->installEventFilter(this);
  Table->installEventFilter(this);
}

void TConvergenceWindow::ConnectRun() {
  connect(&Run, &TConvergenceRun::IntegralComputed, this, &TConvergenceWindow::ShowIntegral);
  connect(&Run, &TConvergenceRun::ExtremesChecked, this, [this](std::optional<std::int64_t> missedAt) {
    SampledNote->setText(missedAt ? Utf8(MissedExtremeText(*missedAt)) : QString());
    SampledNote->setVisible(missedAt.has_value());
  });
  connect(&Run, &TConvergenceRun::RowComputed, this, &TConvergenceWindow::AddRow);
  connect(&Run, &TConvergenceRun::TableCompleted, this, &TConvergenceWindow::CompleteTable);
  connect(&Run, &TConvergenceRun::SearchTested, this, [this](std::int64_t n, long double difference) {
    ToleranceAnswer->setText(Utf8(ToleranceTestingText).arg(QString::number(n), Utf8(SumValueText(difference))));
  });
  connect(&Run, &TConvergenceRun::SearchAnswered, this, [this](const TToleranceAnswer& answer, long double tolerance) {
    ToleranceAnswer->setText(Utf8(ToleranceAnswerText(answer, tolerance)));
  });
  connect(&Run, &TConvergenceRun::SearchEnded, this, &TConvergenceWindow::ShowStatus);
  connect(&Run, &TConvergenceRun::Failed, this, &TConvergenceWindow::ShowFailure);
}

void TConvergenceWindow::Handle(void (TConvergenceWindow::*action)()) {
  Form.RunHandler([this, action] { (this->*action)(); });
}

TShownTask TConvergenceWindow::CurrentTask() const {
  return {Form.Task.Term, Form.Task.IntervalA, Form.Task.IntervalB, Form.Task.IntervalAText, Form.Task.IntervalBText};
}

void TConvergenceWindow::Refresh() {
  if (!Form.TakeOverEditedInputs()) return;
  ShowPartCount(Form.Task.PartCount);
  if (ShowsMainWindowsTask() && (Complete || Run.TableRunning())) return;
  StartAll(true);
}

void TConvergenceWindow::Recompute() {
  if (!Form.TakeOverEditedInputs()) return;
  ShowPartCount(Form.Task.PartCount);
  StartAll(true);
}

void TConvergenceWindow::FollowMainWindow() {
  if (!isVisible() || !HasTask || ShowsMainWindowsTask()) return;
  Form.RunHandler([this] {
    if (ShowsMainWindowsTask()) return;
    ShowPartCount(Form.Task.PartCount);
    StartAll(false);
  });
  // Where the scheduler could not run it now (a dialog is open), the window says so.
  if (!ShowsMainWindowsTask()) ShowStatus();
}

void TConvergenceWindow::StartAll(bool askTolerance) {
  Run.Cancel();
  Shown = CurrentTask();
  HasTask = true;
  Complete = false;
  Integral = {};
  FRows.clear();
  Table->setRowCount(0);
  ShowDistanceColumns(false);
  TaskLine->SetWholeText(
      Utf8(TaskLineText).arg(Utf8(PointToComma(Shown.Term)), BoundText(Shown.A), BoundText(Shown.B)));
  IntegralLine->setText(Utf8(BeingComputedText));
  ShowSignChange(false);
  SampledNote->hide();
  ToleranceAnswer->clear();
  RedrawPicture();

  // The question of the tolerance field follows the table, which it would slow down, once the
  // table is complete; the field is read now, with its messages, as part of the task.
  PendingTolerance.reset();
  if (!askTolerance)
    PendingTolerance = LastTolerance;
  else if (long double tolerance = 0; ReadTolerance(tolerance))
    PendingTolerance = tolerance;
  Run.StartTable(Shown);
  ShowStatus();
}

void TConvergenceWindow::StartSearch(long double tolerance) {
  // Where the integral does not exist the sums never come together: nothing to search.
  if (Integral.Integral.Outcome == TIntegralOutcome::DoesNotExist) {
    Run.CancelSearch();
    ToleranceAnswer->setText(Utf8(ToleranceAnswerText({.Outcome = TToleranceOutcome::NoIntegral}, tolerance)));
    return;
  }
  Run.StartSearch(Shown, tolerance);
}

bool TConvergenceWindow::ReadTolerance(long double& tolerance) {
  const std::string text = ToleranceField->text().toStdString();
  // An empty field asks nothing, as an empty input field of the main window says nothing.
  if (text.empty()) return false;
  double value = 0;
  if (!ReadCommaNumber(text, Form.Dialogs(), BadToleranceText, value)) return false;
  // A "." has been reported by the conversion; its "0" is no tolerance either, but one
  // message is enough.
  if (text.find('.') != std::string::npos) return false;
  if (!(value > 0)) {
    Form.Dialogs().ShowError(IllogicalToleranceText);
    return false;
  }
  tolerance = value;
  LastTolerance = tolerance;
  return true;
}

void TConvergenceWindow::AskTolerance() {
  if (!HasTask) {
    Refresh();
    return;
  }
  long double tolerance = 0;
  if (!ReadTolerance(tolerance)) return;
  PendingTolerance.reset();
  ToleranceAnswer->clear();
  StartSearch(tolerance);
  ShowStatus();
}

void TConvergenceWindow::CancelComputation() {
  const bool searching = Run.SearchRunning() || PendingTolerance;
  PendingTolerance.reset();
  Run.Cancel();
  if (searching) ToleranceAnswer->setText(Utf8(CancelledEmptyText));
  if (IntegralLine->text() == Utf8(BeingComputedText)) IntegralLine->setText(Utf8(NotComputedText));
  ShowStatus();
}

bool TConvergenceWindow::Computing() const { return Run.TableRunning() || Run.SearchRunning(); }

std::string TConvergenceWindow::TableText(char separator) const {
  const TTableTask task{.Term = Shown.Term, .A = Shown.A, .B = Shown.B, .Integral = IntegralLine->text().toStdString()};
  return ConvergenceExportText(task, FRows, Integral.Integral.Outcome == TIntegralOutcome::Value, separator);
}

void TConvergenceWindow::CopyTable() { Export.CopyTable(TableText()); }

bool TConvergenceWindow::SaveTable() {
  // The table of the moment of the request, not with the rows that arrive while the dialog waits.
  return Export.SaveTable(TableText(';'));
}

void TConvergenceWindow::CopyPicture() { Export.CopyPicture(FPicture); }

bool TConvergenceWindow::SavePicture() { return Export.SavePicture(FPicture); }

void TConvergenceWindow::ShowIntegral(const TIntegralReport& report) {
  Integral = report;
  IntegralLine->setText(ValueWithBound(report.Integral));
  ShowDistanceColumns(report.Integral.Outcome == TIntegralOutcome::Value);
  AreaLine->setText(ValueWithBound(report.Area));
  ShowSignChange(report.ChangesSign);
}

void TConvergenceWindow::AddRow(const TConvergenceRow& row) {
  FRows.push_back(row);
  const int index = Table->rowCount();
  Table->insertRow(index);
  for (int column = 0; column < ConvergenceColumnCount; ++column) {
    auto* item = new QTableWidgetItem(Utf8(ConvergenceCellText(row, static_cast<TConvergenceColumn>(column))));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Table->setItem(index, column, item);
  }
  // The cells widen with n and with the digits of the sums.
  FitColumnsToCells();
  RedrawPicture();
  ShowStatus();
}

void TConvergenceWindow::CompleteTable() {
  Complete = true;
  if (PendingTolerance) StartSearch(*std::exchange(PendingTolerance, std::nullopt));
  ShowStatus();
}

void TConvergenceWindow::ShowFailure(const TJobFailure& failure) {
  StatusLine->setText(failure.OutOfMemory ? Utf8(OutOfMemoryText) : Utf8(failure.Message));
  CancelButton->setEnabled(Computing());
}

void TConvergenceWindow::ShowStatus() {
  const std::int64_t last = FRows.empty() ? 0 : FRows.back().PartCount;
  QString text;
  if (HasTask && !ShowsMainWindowsTask())
    text = Utf8(OtherTaskText);
  else if (Run.TableRunning())
    text = Utf8(RunningText).arg(last == 0 ? 2 : 2 * last);
  else if (Complete)
    text = Utf8(DoneText).arg(last);
  else if (HasTask)
    text = last == 0 ? Utf8(CancelledEmptyText) : Utf8(CancelledText).arg(last);
  StatusLine->setText(text);
  CancelButton->setEnabled(Computing());
}

void TConvergenceWindow::RedrawPicture() {
  TImageCanvas canvas(ConvergencePictureWidth, ConvergencePictureHeight);
  canvas.SetFontFamily(SansFamily());
  DrawConvergencePlot(canvas, ConvergencePictureWidth, ConvergencePictureHeight, FRows, ConvergenceLargestPartCount);
  FPicture = canvas.Image();
  PictureView->setPixmap(QPixmap::fromImage(FPicture));
  // Said once more below the picture, which may be shown small.
  const std::vector<std::string> note = RoundingNoteLines(FRows);
  QStringList kinds;
  for (std::size_t i = 1; i < note.size(); ++i) kinds << Utf8(note[i]);
  PictureNote->setText(note.empty() ? QString() : Utf8(note[0]) + QLatin1Char(' ') + kinds.join(QStringLiteral(", ")) + QLatin1Char('.'));
  PictureNote->setVisible(!note.empty());
}

void TConvergenceWindow::ShowPartCount(std::int64_t n) {
  SettingSlider = true;
  PartCountSlider->setValue(SliderPosition(n));
  SettingSlider = false;
  SliderValue->setText(Utf8(SliderValueText).arg(n));
}

void TConvergenceWindow::SliderMoved(int position) {
  if (SettingSlider) return;
  // A slider of another task must not drive the main window's new one.
  if (HasTask && !ShowsMainWindowsTask()) {
    ShowStatus();
    return;
  }
  const std::int64_t n = SliderPartCount(position);
  SliderValue->setText(Utf8(SliderValueText).arg(n));
  StepPartCount(Form, n, LastSum.Kind());
}

void TConvergenceWindow::ContextMenu(QWidget& widget, const QPoint& position, bool forTable) {
  QMenu menu(this);
  QAction* copy = menu.addAction(Utf8(forTable ? CopyTableText : CopyPictureText));
  QAction* save = menu.addAction(Utf8(forTable ? SaveTableText : SavePictureText));
  QAction* chosen = menu.exec(widget.mapToGlobal(position));
  if (!chosen) return;
  Form.RunHandler([&] {
    if (chosen == copy)
      forTable ? CopyTable() : CopyPicture();
    else if (chosen == save)
      forTable ? SaveTable() : SavePicture();
  });
}

void TConvergenceWindow::closeEvent(QCloseEvent* event) {
  CancelComputation();
  QWidget::closeEvent(event);
}

void TConvergenceWindow::hideEvent(QHideEvent* event) {
  // The main window shows its latest picture where this window stood.
  NoteClosedDialog(*this);
  QWidget::hideEvent(event);
}

bool TConvergenceWindow::eventFilter(QObject* watched, QEvent* event) {
  return CopyOverrideOfEmptySelection(watched, event);
}
