/*
 * Shows the sums, the integral and the plot for the form's task, and sets the form's n from a
 * slider. Refresh and Recompute take over the form's inputs and lead to StartAll, which stops both
 * jobs, clears the old results and starts the table job. That job computes on a thread of its own
 * and posts the integral and then the rows as updates, which fill FRows, the table and the
 * picture. On completion a pending tolerance starts the search job. Widgets and state are touched
 * on the window's thread alone; the workers read copies of the task.
 */
#include "window/convergence/ConvergenceWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

#include "convergence/ConvergenceText.h"
#include "sums/DecimalComma.h"
#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"
#include "window/convergence/PartCountSlider.h"
#include "convergence/SmallestPartCount.h"
#include "sums/SumValueText.h"
#include "platform/FloatEnvironment.h"
#include "platform/NumberText.h"
#include "plot/ConvergencePlot.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/convergence/SliderStep.h"
#include "window/form/FormFonts.h"
#include "window/canvas/ImageCanvas.h"
#include "window/form/Unit1.h"
#include "window/scheduling/DialogTexts.h"
#include "window/files/FileWriting.h"
#include "window/scheduling/HandlerGuard.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

// The size of the drawn image and of the label that shows it: as the two agree, the picture is
// shown unscaled and uncropped.
constexpr int PictureWidth = 600;
constexpr int PictureHeight = 360;
constexpr int SliderPageStep = 10;

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A header as the table shows it: long names on two lines.
QString ShownHeader(int column) {
  // Only the separator " - " with its spaces is replaced, so "A - B" becomes "A −" above "B",
  // while a header without it stays on one line.
  QString header = Utf8(ConvergenceHeaders[column]);
  header.replace(QStringLiteral(" - "), QStringLiteral(" −\n"));
  return header;
}

QString ValueWithBound(const TIntegralResult& result) {
  // Without a value there is no bound to show either, so the verdict on the outcome takes the
  // place of the whole text.
  if (result.Outcome != TIntegralOutcome::Value) return Utf8(IntegralVerdictText(result.Outcome));
  return Utf8(ValueWithBoundText).arg(Utf8(IntegralValueText(result.Value)), Utf8(IntegralBoundText(result.Bound)));
}

// The decimal comma is put in after the conversion: a bound of 0.5 is shown as "0,5".
QString BoundText(double bound) { return Utf8(PointToComma(FloatToStr(bound))); }

// Ctrl+C in a field without selected text is the window's copy of the table.
bool CopyOverrideOfEmptySelection(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts; a widget that
  // accepts it gets the key itself. Returning true here keeps the event from the widget, so the
  // window's shortcut fires. Other events pass through untouched.
  if (event->type() != QEvent::ShortcutOverride || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
    return false;
  const auto* field = qobject_cast<QLineEdit*>(watched);
  // A watched object that is not a line edit, here the table, gives way every time; the tolerance
  // field does so only while nothing is selected in it.
  return !field || !field->hasSelectedText();
}

} // namespace

// The form is the Qt parent and so deletes this window, while Qt::Window keeps it a top-level
// window. The controls must exist before they are connected, drawn into or given a status. Nothing
// is computed yet: HasTask stays unset until StartAll, and until then the status line is empty and
// the cancel button disabled.
TConvergenceWindow::TConvergenceWindow(TForm1& form, TSaveDialogs& saveDialogs, const TLastSumChoice& lastSum)
    : QWidget(&form, Qt::Window), Form(form), SaveDialogs(saveDialogs, form.PassScheduler()), LastSum(lastSum),
      LastTablePath(QDir::home().filePath(Utf8(DefaultTableName))),
      LastPicturePath(QDir::home().filePath(Utf8(ConvergenceDefaultPictureName))) {
  setObjectName(QString::fromLatin1(ConvergenceWindowName));
  setWindowTitle(Utf8(ConvergenceCaption));
  CreateControls();
  ConnectControls();
  RedrawPicture();
  ShowStatus();
}

TConvergenceWindow::~TConvergenceWindow() {
  // The form may be half gone already (it deletes its children last): only what is ours.
  TableJob.Cancel();
  // Updates of both jobs refer to this window, so neither job may outlive the members they write
  // to.
  SearchJob.Cancel();
}

// Builds the widgets first and the layouts after them. Each widget has this window as its parent,
// which deletes it. No signal is connected yet, so the initial values set here trigger no handler.
void TConvergenceWindow::CreateControls() {
  TaskLine = new QLabel(this);
  TaskLine->setFont(LargeFont());
  TaskLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* integralCaption = new QLabel(Utf8(IntegralCaptionText), this);
  IntegralLine = new QLabel(this);
  AreaCaption = new QLabel(Utf8(AreaCaptionText), this);
  AreaLine = new QLabel(this);
  for (QLabel* line : {IntegralLine, AreaLine}) {
    line->setFont(LargeFont());
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  SignNote = new QLabel(Utf8(SignChangeText), this);
  SignNote->setWordWrap(true);
  // The area and the note on the sign stay hidden until ShowIntegral learns that f changes its
  // sign.
  for (QWidget* widget : {static_cast<QWidget*>(AreaCaption), static_cast<QWidget*>(AreaLine),
                          static_cast<QWidget*>(SignNote)})
    widget->hide();

  auto* sliderCaption = new QLabel(Utf8(SliderCaptionText), this);
  PartCountSlider = new QSlider(Qt::Horizontal, this);
  // The slider counts positions, not values of n: SliderPartCount and SliderPosition translate
  // between the two, so the steps below are steps in that sequence.
  PartCountSlider->setRange(0, SliderLastPosition);
  PartCountSlider->setSingleStep(1);
  PartCountSlider->setPageStep(SliderPageStep);
  // With tracking on, valueChanged comes during the drag and not just on release, so the main
  // window follows the handle.
  PartCountSlider->setTracking(true);
  PartCountSlider->setToolTip(Utf8(SliderToolTip));
  SliderValue = new QLabel(this);
  SliderValue->setMinimumWidth(80);

  Table = new QTableWidget(0, ConvergenceColumnCount, this);
  QStringList headers;
  for (int column = 0; column < ConvergenceColumnCount; ++column) headers << ShownHeader(column);
  Table->setHorizontalHeaderLabels(headers);
  Table->verticalHeader()->hide();
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setContextMenuPolicy(Qt::CustomContextMenu);
  Table->setMinimumHeight(220);
  // The distances need the integral, which is not known yet. The loop relies on the distance
  // columns being the last ones, from ccDistanceUpper to the end; a column added behind them would
  // be hidden along with them.
  for (int column = ccDistanceUpper; column < ConvergenceColumnCount; ++column) Table->setColumnHidden(column, true);

  RandomNote = new QLabel(Utf8(RandomNoteText), this);

  PictureView = new QLabel(this);
  PictureView->setFixedSize(PictureWidth, PictureHeight);
  PictureView->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* toleranceCaption = new QLabel(Utf8(ToleranceCaptionText), this);
  ToleranceField = new QLineEdit(Utf8(DefaultToleranceText), this);
  ToleranceField->setToolTip(Utf8(ToleranceToolTip));
  ToleranceField->setMaximumWidth(120);
  ToleranceButton = new QPushButton(Utf8(ToleranceButtonText), this);
  ToleranceAnswer = new QLabel(this);
  ToleranceAnswer->setWordWrap(true);
  ToleranceAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ToleranceAnswer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  RecomputeButton = new QPushButton(Utf8(RecomputeButtonText), this);
  RecomputeButton->setToolTip(Utf8(RecomputeToolTip));
  CancelButton = new QPushButton(Utf8(CancelComputationText), this);
  CopyTableButton = new QPushButton(Utf8(CopyTableText), this);
  SaveTableButton = new QPushButton(Utf8(SaveTableText), this);
  StatusLine = new QLabel(this);

  auto* integrals = new QGridLayout;
  integrals->addWidget(integralCaption, 0, 0);
  integrals->addWidget(IntegralLine, 0, 1);
  integrals->addWidget(AreaCaption, 1, 0);
  integrals->addWidget(AreaLine, 1, 1);
  integrals->setColumnStretch(1, 1);

  auto* slider = new QHBoxLayout;
  slider->addWidget(sliderCaption);
  slider->addWidget(PartCountSlider, 1);
  slider->addWidget(SliderValue);

  auto* toleranceRow = new QHBoxLayout;
  toleranceRow->addWidget(toleranceCaption);
  toleranceRow->addWidget(ToleranceField);
  toleranceRow->addWidget(ToleranceButton);
  toleranceRow->addStretch(1);
  auto* tolerance = new QVBoxLayout;
  tolerance->addLayout(toleranceRow);
  tolerance->addWidget(ToleranceAnswer);
  tolerance->addStretch(1);
  auto* lower = new QHBoxLayout;
  lower->addWidget(PictureView);
  lower->addLayout(tolerance, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RecomputeButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch(1);
  buttons->addWidget(CopyTableButton);
  buttons->addWidget(SaveTableButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TaskLine);
  layout->addLayout(integrals);
  layout->addWidget(SignNote);
  layout->addLayout(slider);
  // The table alone has a stretch factor in this layout, so it takes the height gained when the
  // window is enlarged.
  layout->addWidget(Table, 1);
  layout->addWidget(RandomNote);
  layout->addLayout(lower);
  layout->addLayout(buttons);
  layout->addWidget(StatusLine);
  resize(1120, 880);
}

void TConvergenceWindow::ConnectControls() {
  // Connects a button to an action that takes nothing and returns nothing. The lambda copies the
  // member pointer, as it outlives this function.
  const auto onClick = [this](QPushButton* button, void (TConvergenceWindow::*action)()) {
    connect(button, &QPushButton::clicked, this, [this, action] { Handle(action); });
  };
  onClick(RecomputeButton, &TConvergenceWindow::Recompute);
  onClick(CancelButton, &TConvergenceWindow::CancelComputation);
  onClick(ToleranceButton, &TConvergenceWindow::AskTolerance);
  onClick(CopyTableButton, &TConvergenceWindow::CopyTable);
  // SaveTable returns a bool and so does not fit the signature Handle takes; it goes to RunHandler
  // through a lambda that drops the result.
  connect(SaveTableButton, &QPushButton::clicked, this, [this] { Form.RunHandler([this] { SaveTable(); }); });
  connect(ToleranceField, &QLineEdit::returnPressed, this, [this] { Handle(&TConvergenceWindow::AskTolerance); });
  connect(PartCountSlider, &QSlider::valueChanged, this, &TConvergenceWindow::SliderMoved);
  // A scroll area such as the table reports the position in the coordinates of its viewport, so
  // the viewport must do the mapping to the screen. With the table itself the menu would be off by
  // the height of the header.
  connect(Table, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { ContextMenu(*Table->viewport(), position, true); });
  connect(PictureView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { ContextMenu(*PictureView, position, false); });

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

// Takes the window's void actions through the form's RunHandler, the same way that saving and the
// context menu go.
void TConvergenceWindow::Handle(void (TConvergenceWindow::*action)()) {
  Form.RunHandler([this, action] { (this->*action)(); });
}

// Holds just what the table depends on. The form's n is left out on purpose: it may change, by the
// slider for instance, without making the shown table out of date.
TConvergenceWindow::TShownTask TConvergenceWindow::CurrentTask() const {
  return {Form.Task.Term, Form.Task.IntervalA, Form.Task.IntervalB};
}

// Brings the window up to date with the least work. If the inputs cannot be taken over, everything
// shown stays as it is.
void TConvergenceWindow::Refresh() {
  if (!Form.TakeOverEditedInputs()) return;
  ShowPartCount(Form.Task.PartCount);
  // A table of the same task is kept when it is finished or still being computed. One that was
  // cancelled is neither, so it is computed again from the start.
  if (HasTask && Shown == CurrentTask() && (Complete || TableJob.Running())) return;
  StartAll();
}

// Unlike Refresh, starts anew even when the task has not changed.
void TConvergenceWindow::Recompute() {
  if (!Form.TakeOverEditedInputs()) return;
  ShowPartCount(Form.Task.PartCount);
  StartAll();
}

// Resets everything that belongs to the previous task and starts the table for the form's current
// one. The caller has taken over the form's inputs before.
void TConvergenceWindow::StartAll() {
  // Both jobs stop before anything is reset; otherwise an update of the old task could add its
  // rows to the emptied table.
  TableJob.Cancel();
  SearchJob.Cancel();
  Shown = CurrentTask();
  HasTask = true;
  Complete = false;
  WithIntegral = false;
  // FRows and the table widget are emptied together, since row i of the widget shows FRows[i].
  FRows.clear();
  Table->setRowCount(0);
  for (int column = ccDistanceUpper; column < ConvergenceColumnCount; ++column) Table->setColumnHidden(column, true);
  // One call of arg fills in all three texts in a single pass, so a percent sign with a digit in
  // an inserted text is not taken for a placeholder, as it could be with chained calls.
  TaskLine->setText(Utf8(TaskLineText).arg(Utf8(PointToComma(Shown.Term)), BoundText(Shown.A), BoundText(Shown.B)));
  IntegralLine->setText(Utf8(BeingComputedText));
  for (QWidget* widget : {static_cast<QWidget*>(AreaCaption), static_cast<QWidget*>(AreaLine),
                          static_cast<QWidget*>(SignNote)})
    widget->hide();
  ToleranceAnswer->clear();
  RedrawPicture();

  // Compiled here, on the window's thread, from a parse of its own: the form's engine may
  // hold another term (the square-root check parses the roots' arguments into it).
  // The question of the tolerance field follows the table, which it would slow down, once the
  // table is complete; the field is read now, with its messages, as part of the task.
  PendingTolerance.reset();
  // Must come before StartTable, whose completion takes PendingTolerance. An empty or rejected
  // field leaves it unset, and then no search follows the table.
  if (long double tolerance = 0; ReadTolerance(tolerance)) PendingTolerance = tolerance;
  StartTable(ParseIntegralTerm(Shown.Term));
  ShowStatus();
}

// Runs the integral and then the table in one job, because the distances in the rows need the
// integral. The shared pointer keeps the parsed term alive for as long as the job holds it; it may
// be null.
void TConvergenceWindow::StartTable(std::shared_ptr<const TIntegralTerm> term) {
  const TShownTask task = Shown;
  // The work reads only its captures; what it finds reaches the window as queued updates.
  TableJob.Start(
      [this, task, term](const std::atomic<bool>& cancel, const TBackgroundJob::TPost& post) {
        // Floating-point settings belong to each thread, so the worker has to see to its own
        // before it computes.
        EnsureFloatEnvironment();
        TIntegralReport report;
        if (term)
          report = ComputeIntegral(*term, task.A, task.B, {.Cancel = &cancel, .WithArea = true});
        else
          report.Integral.Outcome = TIntegralOutcome::DoesNotExist;  // no term: f is defined nowhere
        // A cancelled integral may have stopped halfway, so its report is dropped and not shown as
        // a result.
        if (cancel) return;
        // The report is copied into the update, which runs later, when the worker's local
        // variables may be gone. The rows below are copied for the same reason.
        post(Guarded([this, report] { ShowIntegral(report); }));
        // Only an integral with a value is handed to the table. For other outcomes the sums are
        // still computed, with no integral to measure them against.
        const bool integral = report.Integral.Outcome == TIntegralOutcome::Value;
        const TConvergenceTask table{.Term = task.Term,
                                     .A = task.A,
                                     .B = task.B,
                                     .Largest = ConvergenceLargestPartCount,
                                     .Integral = integral ? std::optional(report.Integral.Value) : std::nullopt,
                                     .IntegralBound = integral ? report.Integral.Bound : 0};
        ComputeConvergenceTable(
            table, [&](const TConvergenceRow& row) { post(Guarded([this, row] { AddRow(row); })); }, &cancel);
      },
      Guarded([this] {
        // Set before ShowStatus, which reads it to tell a finished table from a cancelled one.
        Complete = true;
        // The exchange empties PendingTolerance as it hands the value over, so the question is
        // asked once and a later cancel does not take it for still waiting.
        if (PendingTolerance) StartSearch(*std::exchange(PendingTolerance, std::nullopt));
        ShowStatus();
      }),
      [this](const std::string& message) { Guarded([this, message] { ShowFailure(message); })(); });
}

// Searches for the task the window shows, not for what the form may hold by now. Progress and
// answer go to the same label, so the answer replaces the last progress text.
void TConvergenceWindow::StartSearch(long double tolerance) {
  const TToleranceTask task{.Term = Shown.Term, .A = Shown.A, .B = Shown.B, .Tolerance = tolerance};
  SearchJob.Start(
      [this, task](const std::atomic<bool>& cancel, const TBackgroundJob::TPost& post) {
        const TToleranceAnswer answer = SmallestPartCount(
            task,
            [&](std::int64_t n, long double difference) {
              post(Guarded([this, n, difference] {
                ToleranceAnswer->setText(
                    Utf8(ToleranceTestingText).arg(QString::number(n), Utf8(SumValueText(difference))));
              }));
            },
            &cancel);
        post(Guarded([this, answer, tolerance = task.Tolerance] {
          ToleranceAnswer->setText(Utf8(ToleranceAnswerText(answer, tolerance)));
        }));
      },
      Guarded([this] { ShowStatus(); }),
      [this](const std::string& message) { Guarded([this, message] { ShowFailure(message); })(); });
}

// Returns true and sets tolerance only for a number greater than 0; in all other cases tolerance
// is left alone. The default "0,01" becomes "0.01", is read as 0.01 and passes both checks.
bool TConvergenceWindow::ReadTolerance(long double& tolerance) {
  const std::string text = ToleranceField->text().toStdString();
  // An empty field asks nothing, as an empty input field of the main window says nothing.
  if (text.empty()) return false;
  // A "." is reported by the conversion itself; its "0" is no tolerance either, but one
  // message is enough.
  const std::string point = CommaToPoint(text, Form.Dialogs());
  if (text.find('.') != std::string::npos) return false;
  double value = 0;
  if (!TryStrToFloat(point, value)) {
    Form.Dialogs().ShowError(BadToleranceText);
    return false;
  }
  // Written as a negation so that a NaN, for which every comparison is false, is rejected along
  // with 0 and negative numbers.
  if (!(value > 0)) {
    Form.Dialogs().ShowError(IllogicalToleranceText);
    return false;
  }
  tolerance = value;
  return true;
}

// Starts the search at once, even while the table is still being computed; the two jobs then run
// side by side.
void TConvergenceWindow::AskTolerance() {
  if (!HasTask) {
    // With no task taken over there is nothing to search in. Refresh leads to StartAll, which
    // reads the tolerance field itself and leaves the question pending until the table is
    // complete.
    Refresh();
    return;
  }
  long double tolerance = 0;
  if (!ReadTolerance(tolerance)) return;
  // A question still waiting for the table is replaced by this one; left in place, it would start
  // a second search on completion and displace this answer.
  PendingTolerance.reset();
  ToleranceAnswer->clear();
  StartSearch(tolerance);
  ShowStatus();
}

// Stops both jobs but keeps the rows computed so far, which can still be copied and saved.
// Complete stays as it is, so a finished table still counts as finished when only a search was
// stopped.
void TConvergenceWindow::CancelComputation() {
  // Asked before the jobs are cancelled, as afterwards no search is running any more. A question
  // that was only waiting counts too, so that its label also says it was cancelled.
  const bool searching = SearchJob.Running() || PendingTolerance;
  PendingTolerance.reset();
  TableJob.Cancel();
  SearchJob.Cancel();
  if (searching) ToleranceAnswer->setText(Utf8(CancelledEmptyText));
  // The label itself tells whether the integral was still outstanding: a result that has already
  // arrived has replaced this text and is kept.
  if (IntegralLine->text() == Utf8(BeingComputedText)) IntegralLine->setText(Utf8(NotComputedText));
  ShowStatus();
}

bool TConvergenceWindow::Computing() const { return TableJob.Running() || SearchJob.Running(); }

std::string TConvergenceWindow::TableText() const { return ConvergenceTabText(FRows, WithIntegral); }

void TConvergenceWindow::CopyTable() { QGuiApplication::clipboard()->setText(Utf8(TableText())); }

bool TConvergenceWindow::SaveTable() {
  // The table of the moment of the request, not with the rows that arrive while the dialog waits.
  const std::string csv = ConvergenceCsv(FRows);
  const TSaveFileType type{Utf8(SaveTableCaption), Utf8(CsvFilterText), QStringLiteral("csv")};
  return SaveThroughDialogs(SaveDialogs, this, type, LastTablePath, [&csv](const QString& path, QString& error) {
    return WriteFileAtomically(QByteArray::fromStdString(csv), path, Utf8(TableWhat), error);
  });
}

void TConvergenceWindow::CopyPicture() { QGuiApplication::clipboard()->setImage(FPicture); }

bool TConvergenceWindow::SavePicture() {
  const TSaveFileType type{Utf8(SavePictureCaption), Utf8(PngFilterText), QStringLiteral("png")};
  return SaveThroughDialogs(SaveDialogs, this, type, LastPicturePath, [this](const QString& path, QString& error) {
    return WritePngAtomically(FPicture, path, error);
  });
}

// Also called on the worker threads, where it merely wraps the update. The form's dialogs are
// looked up when the update runs, on the window's thread.
TBackgroundJob::TUpdate TConvergenceWindow::Guarded(TBackgroundJob::TUpdate update) {
  return [this, update = std::move(update)] { RunGuarded(Form.Dialogs(), update); };
}

// Area and note appear only when f changes its sign. For f(x) = x on [-1; 1] the integral is 0 but
// the area 1; without a change of sign the area would add nothing but the sign.
void TConvergenceWindow::ShowIntegral(const TIntegralReport& report) {
  WithIntegral = report.Integral.Outcome == TIntegralOutcome::Value;
  IntegralLine->setText(ValueWithBound(report.Integral));
  for (int column = ccDistanceUpper; column < ConvergenceColumnCount; ++column)
    Table->setColumnHidden(column, !WithIntegral);
  AreaLine->setText(ValueWithBound(report.Area));
  for (QWidget* widget : {static_cast<QWidget*>(AreaCaption), static_cast<QWidget*>(AreaLine),
                          static_cast<QWidget*>(SignNote)})
    widget->setVisible(report.ChangesSign);
}

// Appends to FRows and to the widget in one step, which keeps their indices equal. The widget
// takes ownership of the items.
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
  Table->resizeColumnsToContents();
  RedrawPicture();
  ShowStatus();
}

// Called when either job fails. The other may still be running, so the cancel button follows
// Computing and is not simply disabled.
void TConvergenceWindow::ShowFailure(const std::string& message) {
  StatusLine->setText(message == "std::bad_alloc" ? Utf8(OutOfMemoryText) : Utf8(message));
  CancelButton->setEnabled(Computing());
}

void TConvergenceWindow::ShowStatus() {
  // 0 stands for no rows yet.
  const std::int64_t last = FRows.empty() ? 0 : FRows.back().PartCount;
  QString text;
  // A running table comes first, whatever Complete says. The n being computed is taken as twice
  // that of the last row: after the row for 1024 the line names 2048, and before the first row it
  // names 2.
  if (TableJob.Running())
    text = Utf8(RunningText).arg(last == 0 ? 2 : 2 * last);
  else if (Complete)
    text = Utf8(DoneText).arg(last);
  else if (HasTask)
    text = last == 0 ? Utf8(CancelledEmptyText) : Utf8(CancelledText).arg(last);
  StatusLine->setText(text);
  CancelButton->setEnabled(Computing());
}

// Draws the whole plot anew from FRows, also when there are no rows. The image is kept in
// FPicture, so copying and saving use exactly what was drawn last.
void TConvergenceWindow::RedrawPicture() {
  TImageCanvas canvas(PictureWidth, PictureHeight);
  canvas.SetFontFamily(SansFamily());
  DrawConvergencePlot(canvas, PictureWidth, PictureHeight, FRows, ConvergenceLargestPartCount);
  FPicture = canvas.Image();
  PictureView->setPixmap(QPixmap::fromImage(FPicture));
}

// setValue emits valueChanged at once, and without the flag SliderMoved would treat that as a move
// by the user and set n in the form again. The label shows n itself, even where the slider can
// only stand at a position near it.
void TConvergenceWindow::ShowPartCount(std::int64_t n) {
  SettingSlider = true;
  PartCountSlider->setValue(SliderPosition(n));
  SettingSlider = false;
  SliderValue->setText(Utf8(SliderValueText).arg(n));
}

// Handles moves by the user. The form gets the new n with the kind of sum remembered by LastSum;
// the table stays, as it does not depend on the form's n.
void TConvergenceWindow::SliderMoved(int position) {
  if (SettingSlider) return;
  const std::int64_t n = SliderPartCount(position);
  SliderValue->setText(Utf8(SliderValueText).arg(n));
  StepPartCount(Form, n, LastSum.Kind());
}

// One menu for the table and the picture. exec returns when the menu closes, with nullptr if
// nothing was chosen; the actions belong to the menu and are valid until this function ends.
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
  // A closed window computes nothing further. If the table was cut short here, the next Refresh
  // starts it again; a complete one is shown as it is.
  CancelComputation();
  QWidget::closeEvent(event);
}

void TConvergenceWindow::hideEvent(QHideEvent* event) {
  // The main window shows its latest picture where this window stood.
  NoteClosedDialog(*this);
  QWidget::hideEvent(event);
}

// Installed on the tolerance field and the table. True means that the event ends here and the
// watched widget never sees it.
bool TConvergenceWindow::eventFilter(QObject* watched, QEvent* event) {
  return CopyOverrideOfEmptySelection(watched, event);
}
