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

#include "approximation/Sampler.h"
#include "approximation/TaskState.h"
#include "expression/ExprEngine.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"
#include "window/BitBtn.h"
#include "window/PassProgress.h"

class TImageCanvas;
class TFormPlotTarget;

// The character code of Enter as the key handlers receive it.
inline constexpr char EnterKey = 13;

class TForm1 : public QWidget {
  Q_OBJECT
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

  // The dialogs this window reports through; its extras use them as well.
  TDialogs& FormDialogs() const { return FDialogs; }

  // The latest picture of the client area; the widget shows it as it is.
  const QImage& SurfaceImage() const;

protected:
  bool event(QEvent* event) override;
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

  // InputFields.cpp: stage 1 of every pass; the index labels and the value labels' left edge.
  void TakeOverInputs();
  void ShowPartCountIndex(const QString& text);
  void ClearResultLines();
  // The a and b fields on Enter: the bound taken over, or the field's message.
  void TakeOverBound(const QLineEdit* field, const char* failureText, double& bound);
  void FinishEnter();

  // Runs an entry point from Qt: no exception leaves it, and a pass asked for by a repaint
  // or resize while another entry point waits in a dialog runs once that one has finished.
  void RunHandler(const std::function<void()>& handler);
  void RequestRedraw(bool resize);
  void QueueRepaint();

  TDialogs& FDialogs;
  std::unique_ptr<TImageCanvas> Surface;
  std::unique_ptr<TFormPlotTarget> PlotTarget;
  std::unique_ptr<TPlotter> Plotter;
  TPassProgress FProgress;
  bool FActivated = false;
  int HandlerDepth = 0;
  bool RedrawPending = false;
  bool RepaintQueued = false;
  QObject* WatchedWindow = nullptr;
  // Controls anchored to the top and right edges, with their distance to the right edge.
  std::vector<std::pair<QWidget*, int>> RightAnchored;
};

// The text of an input field as the core reads it: UTF-8, exactly as typed.
std::string FieldText(const QLineEdit* field);

// The program's main window, set by the program entry.
extern TForm1* Form1;
