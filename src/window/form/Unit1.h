#pragma once
// TForm1, the program's one window: the plot area on the left, the input panel with the
// sum buttons and the result panel on the right, the navigation buttons below it. The
// window owns the task state, the view state and the expression component ExprEngine1.

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sums/Sampler.h"
#include "sums/TaskState.h"
#include "expression/ExprEngine.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"
#include "window/form/BitBtn.h"
#include "window/scheduling/PassProgress.h"
#include "window/scheduling/PassScheduler.h"

class QKeyEvent;
class TScaledCanvas;
class TFormPlotTarget;

// The character code of Enter as the key handlers receive it.
inline constexpr char EnterKey = 13;

class TForm1 : public QWidget {
  Q_OBJECT
  // First, since ExprEngine1 keeps the dialogs: when passes run, and the dialogs as the core
  // sees them, each opening in the scheduler's Waiting state.
  TPassScheduler Scheduler;
  TWaitingDialogs FDialogs;

public:
  // Every dialog of the window and of the core it drives goes through dialogs, which must
  // outlive the window.
  explicit TForm1(TDialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, in declared order; the window owns them.
  QWidget* Shape1;  // never shown: its bounds are the plot area
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TBitBtn* BitBtn3;
  TBitBtn* BitBtn4;
  TBitBtn* BitBtn5;
  TBitBtn* BitBtn7;
  TBitBtn* BitBtn8;
  TBitBtn* BitBtn9;
  TExprEngine ExprEngine1;
  TBitBtn* BitBtn6;
  QFrame* Panel1;
  QLineEdit* Edit1;
  QLabel* Label1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  TBitBtn* BitBtn10;
  TBitBtn* BitBtn11;
  TBitBtn* BitBtn12;
  TBitBtn* BitBtn13;
  QFrame* Panel2;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label16;
  QLabel* Label17;
  QFrame* Bevel1;
  QFrame* Panel3;
  QLabel* Label18;
  QLabel* Label19;
  QLabel* Label20;

  // The task and view state of the run, and the generator of the random points.
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;

  // The event handlers.
  void FormActivate(QObject* Sender);
  void FormResize(QObject* Sender);
  void FormPaint(QObject* Sender);
  void BitBtnSummeClick(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void BitBtn2Click(QObject* Sender);
  void BitBtn3Click(QObject* Sender);
  void BitBtn4Click(QObject* Sender);
  void BitBtn5Click(QObject* Sender);
  void BitBtn6Click(QObject* Sender);
  void BitBtn7Click(QObject* Sender);
  void BitBtn8Click(QObject* Sender);
  void BitBtn9Click(QObject* Sender);
  void Edit1KeyPress(QObject* Sender, char& Key);
  void Edit2KeyPress(QObject* Sender, char& Key);
  void Edit3KeyPress(QObject* Sender, char& Key);
  void Edit4KeyPress(QObject* Sender, char& Key);
  void EditChange(QObject* Sender);

  // One drawing pass on the window's surface image; the widget then shows the new picture.
  void DrawPlot(bool Compute);

  // The latest picture of the client area at the screen's resolution (the window's device
  // pixel ratio); the widget shows it as it is.
  const QImage& SurfaceImage() const;
  // The pixels of SurfaceImage that show a rectangle of the client area: the rectangle
  // itself at a ratio of 1.
  QRect SurfaceRect(const QRect& clientRect) const;
  // Called after a compute pass wrote a value line: its text is set and its size adjusted.
  std::function<void(QLabel&)> ResultLineShown;
  // The progress dialog of long compute passes.
  TPassProgress& PassProgress() { return FProgress; }
  // When passes run; the extras' own dialogs open through it, as the core's do.
  TPassScheduler& PassScheduler() { return Scheduler; }
  // The drawing pass, for its settings (tests choose the threads of the heights).
  TPlotter& DrawingPass() { return *Plotter; }

  // Runs an entry point from Qt by the scheduler's rules (PassScheduler.h): no exception
  // leaves it; one that ends it is shown as the general error report.
  void RunHandler(const std::function<void()>& handler);
  // The dialogs of the window as the core sees them, each opening in the Waiting state.
  TDialogs& Dialogs() { return FDialogs; }
  // For the extras, from inside a handler: the edited fields taken over with their messages
  // exactly as a sum button's pass takes them over (a refused field keeps its value), without
  // the pass. Runs when a pass could run; otherwise it is left to the redraw pass the
  // scheduler then owes, and the result is false.
  bool TakeOverEditedInputs();

protected:
  bool event(QEvent* event) override;
  // Dispatches by the object served: the window's platform window, or an input field.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  // FormLayout.cpp: builds the controls at their places, wires their events.
  void CreateControls();
  void ConnectHandlers();
  // Anchored controls keep their distance to the right edge of the client area.
  void FollowRightEdge();

  // InputFields.cpp. What taking a field over came to: its value stored (and the result
  // lines emptied), refused with the field's message, or skipped (an empty field, or the
  // term as it is).
  enum class TTakeOver { Taken, Refused, Skipped };
  // The one take-over of a field, for Enter and for stage 1 alike, with its messages.
  TTakeOver TakeOverField(const QLineEdit* field);
  // After Enter took its field over: the sum kind reset and a pass, unless stage 1 runs.
  void FinishEnter(const QLineEdit* field);
  // Stage 1 of every pass: all four fields in order, but the one whose Enter started the pass.
  void TakeOverInputs();
  void ShowPartCountIndex(const QString& text);
  void ClearResultLines();

  // The platform asks for a repaint or, with resize, after a resize.
  void RequestRedraw(bool resize);
  // A repaint request from outside a paint event, on the next round of the event loop.
  void QueueRepaint();
  // The platform window: exposes that are repaint requests, and the user acting again.
  void WindowEvent(const QEvent& event);
  // An input field: its key presses reach its KeyPress handler first.
  void FieldKeyPress(QObject* field, const QKeyEvent& event);

  std::unique_ptr<TScaledCanvas> Surface;
  std::unique_ptr<TFormPlotTarget> PlotTarget;
  std::unique_ptr<TPlotter> Plotter;
  TPassProgress FProgress;
  bool FActivated = false;
  bool RepaintQueued = false;
  // The field whose Enter started the pass now running, if one did.
  const QLineEdit* EnteredField = nullptr;
  QObject* WatchedWindow = nullptr;
  // Controls anchored to the top and right edges, with their distance to the right edge.
  std::vector<std::pair<QWidget*, int>> RightAnchored;
};

// The text of an input field as the core reads it: UTF-8, exactly as typed.
std::string FieldText(const QLineEdit* field);
