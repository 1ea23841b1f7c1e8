#include "window/form/Unit1.h"

#include <QEvent>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "sums/DecimalComma.h"
#include "sums/SqrtPreCheck.h"
#include "platform/NumberText.h"
#include "window/form/ButtonGlyphs.h"
#include "window/form/FormFonts.h"
#include "window/form/FormPlotTarget.h"
#include "window/form/FormTexts.h"
#include "window/canvas/ScaledCanvas.h"
#include "window/scheduling/HandlerGuard.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

constexpr int DesignClientWidth = 834;
constexpr int DesignClientHeight = 665;
constexpr int RightColumnWidth = 169;  // client width minus plot width

// The part of the screen that the platform asks the window to show again.
QRegion ExposedScreenRegion(const QWindow& window, const QEvent& event) {
  const auto& expose = static_cast<const QExposeEvent&>(event);
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  // Only the exposed region tells an area uncovered by the program's own dialog from a
  // repaint request; paint events cannot, since the pass's own updates cause them too.
  const QRegion local = expose.region();
  QT_WARNING_POP
  return local.translated(window.mapToGlobal(QPoint(0, 0)));
}

} // namespace

TForm1::TForm1(TDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      Scheduler([this] { FormPaint(this); }, [this](std::exception_ptr error) { ReportUnhandled(FDialogs, error); }),
      FDialogs(dialogs, Scheduler), ExprEngine1(FDialogs), FProgress(this) {
  setWindowTitle(QString::fromUtf8(FormCaption));
  setWindowIcon(ProgramIcon());
  setFont(BaseFont());
  resize(DesignClientWidth, DesignClientHeight);
  move(179, 39);

  // The parser rejects unknown names, so "x" must be known before the first term.
  ExprEngine1.Variables() = {"x"};
  ExprEngine1.SetFormula("x");

  CreateControls();
  Surface = std::make_unique<TScaledCanvas>(DesignClientWidth, DesignClientHeight);
  Surface->SetFontFamily(SansFamily());
  {
    const QColor text = palette().color(QPalette::WindowText);
    Surface->SetTextColor(RgbColor(text.red(), text.green(), text.blue()));
  }
  PlotTarget = std::make_unique<TFormPlotTarget>(*this, *Surface);
  Plotter = std::make_unique<TPlotter>(ExprEngine1, Task, View, Random, *PlotTarget, FDialogs);
  Plotter->TakeOverInputs = [this] { TakeOverInputs(); };
  // The progress dialog lets the event loop run: the pass waits as in any other dialog.
  Plotter->Progress = [this](std::int64_t done, std::int64_t total) {
    return Scheduler.Wait([&] { return FProgress.Report(done, total); });
  };
  // A long check shows the same progress dialog. It closes when the check is done: the
  // large-n warning must not open above it, and the bars then show a dialog of their own.
  Plotter->PreCheck = [this] {
    const bool goOn = SqrtPreCheck(ExprEngine1, Task, FDialogs, Plotter->Progress, Plotter->HeightThreads);
    FProgress.End();
    return goOn;
  };
  Plotter->Poll = Plotter->Progress;  // an expensive term: the dialog shows and cancels in time
  ConnectHandlers();
  WatchClosingPopups();
  Edit1->setFocus();
}

TForm1::~TForm1() = default;

const QImage& TForm1::SurfaceImage() const { return Surface->Image(); }

QRect TForm1::SurfaceRect(const QRect& clientRect) const { return Surface->DeviceRect(clientRect); }

void TForm1::FormActivate(QObject* Sender) {
  FActivated = true;
  Shape1->setGeometry(0, 0, width() - RightColumnWidth, height());
  // The decimal mark: every conversion of this program uses "." and never the locale, so
  // there is nothing to set here.
  Task.Term = CommaToPoint(FieldText(Edit1), FDialogs);
  ExprEngine1.SetFormula(Task.Term);
  Task.IntervalA = StrToFloat(FieldText(Edit2));
  Task.IntervalB = StrToFloat(FieldText(Edit3));
  Task.PartCount = StrToInt(FieldText(Edit4));
  Task.SumKind = skNone;
  Task.InputsChanged = false;
  Task.RedrawOnEnter = true;
  ClearResultLines();
  ShowPartCountIndex(Edit4->text());
  BitBtn6Click(Sender);
}

void TForm1::FormResize(QObject*) { DrawPlot(false); }

void TForm1::FormPaint(QObject*) { DrawPlot(false); }

void TForm1::BitBtnSummeClick(QObject* Sender) {
  const auto* button = qobject_cast<const TBitBtn*>(Sender);
  if (!button) return;
  Task.SumKind = static_cast<TSumKind>(button->Tag);
  DrawPlot(true);
}

void TForm1::BitBtn1Click(QObject*) { PanLeft(View); DrawPlot(false); }
void TForm1::BitBtn2Click(QObject*) { PanRight(View); DrawPlot(false); }
void TForm1::BitBtn3Click(QObject*) { StretchX(View); DrawPlot(false); }
void TForm1::BitBtn4Click(QObject*) { SqueezeX(View); DrawPlot(false); }
void TForm1::BitBtn5Click(QObject*) { PanDown(View); DrawPlot(false); }
void TForm1::BitBtn6Click(QObject*) { ResetView(View); DrawPlot(false); }
void TForm1::BitBtn7Click(QObject*) { PanUp(View); DrawPlot(false); }
void TForm1::BitBtn8Click(QObject*) { StretchY(View); DrawPlot(false); }
void TForm1::BitBtn9Click(QObject*) { SqueezeY(View); DrawPlot(false); }

void TForm1::DrawPlot(bool Compute) {
  Scheduler.Pass([&] {
    // The surface follows the client area and the screen's resolution; between passes only,
    // so a waiting pass keeps the image it draws on.
    Surface->Resize(width(), height(), devicePixelRatioF());
    FProgress.Begin();
    struct TPassEnd {
      TForm1& Form;
      ~TPassEnd() {
        Form.FProgress.End();
        Form.update();
      }
    } passEnd{*this};
    Plotter->DrawPlot(Compute);
  });
}

void TForm1::RunHandler(const std::function<void()>& handler) { Scheduler.Handle(handler); }

bool TForm1::TakeOverEditedInputs() {
  bool ran = false;
  Scheduler.Pass([&] {
    ran = true;
    Plotter->TakeOverEditedInputs();
  });
  return ran;
}

void TForm1::RequestRedraw(bool resize) {
  if (!FActivated) return;
  Scheduler.RequestRedraw([this, resize] {
    if (resize)
      FormResize(this);
    else
      FormPaint(this);
  });
}

void TForm1::QueueRepaint() {
  if (RepaintQueued) return;
  RepaintQueued = true;
  // Never from inside a paint event: the pass may open a dialog.
  QTimer::singleShot(0, this, [this] {
    RepaintQueued = false;
    RequestRedraw(false);
  });
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) QueueRepaint();
  return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WatchedWindow)
    WindowEvent(*event);
  else if (event->type() == QEvent::KeyPress)
    FieldKeyPress(watched, static_cast<const QKeyEvent&>(*event));
  // The event goes on as usual: the key reaches the field, the expose the window.
  return false;
}

void TForm1::WindowEvent(const QEvent& event) {
  switch (event.type()) {
  case QEvent::Expose:
    // What one of the program's own dialogs or popups uncovered shows the latest picture.
    if (windowHandle() && windowHandle()->isExposed() &&
        !UncoveredByClosedDialogs(ExposedScreenRegion(*windowHandle(), event)))
      QueueRepaint();
    break;
  case QEvent::MouseButtonPress:
  case QEvent::KeyPress:
    ForgetClosedDialogs();
    break;
  default:
    break;
  }
}

void TForm1::FieldKeyPress(QObject* field, const QKeyEvent& event) {
  char key = 0;
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
    key = EnterKey;
  else if (!event.text().isEmpty())
    key = event.text().toLatin1().front();
  if (field == Edit1)
    RunHandler([&] { Edit1KeyPress(Edit1, key); });
  else if (field == Edit2)
    RunHandler([&] { Edit2KeyPress(Edit2, key); });
  else if (field == Edit3)
    RunHandler([&] { Edit3KeyPress(Edit3, key); });
  else if (field == Edit4)
    RunHandler([&] { Edit4KeyPress(Edit4, key); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Shape1->setGeometry(0, 0, width() - RightColumnWidth, height());
  FollowRightEdge();
  RequestRedraw(true);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!WatchedWindow && windowHandle()) {
    WatchedWindow = windowHandle();
    WatchedWindow->installEventFilter(this);
  }
  // The start-up steps run once, before any resize or repaint pass.
  if (!FActivated) RunHandler([this] { FormActivate(this); });
}

void TForm1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Surface->Image());
}
