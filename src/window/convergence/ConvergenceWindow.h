#pragma once
// The window "Konvergenz": for the task in the main window's four fields, the integral with its
// bound (and the area where f changes sign), the table of all four sums for n = 2, 4, ..., 2^20
// with their differences and distances to the integral, the log-log picture of the distances
// with the measured orders, the smallest n for a tolerance, and the n slider that drives the
// main window.
//
// The window is modeless and follows the main window's task: when a pass there ends with
// another term or interval, it computes anew (as Strg+T would); until it has, its slider
// leaves the main window alone and the window says that it shows another task. Its handlers
// run through the main window's scheduler like the main window's own, so no dialog or pass
// nests wrongly. Its parts: the controls (ConvergenceControls), the computations beside the
// window's thread (ConvergenceRun) and the copies and files (ConvergenceExport); this class
// joins them and says what state they are in.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "integral/Integral.h"
#include "window/convergence/ConvergenceControls.h"
#include "window/convergence/ConvergenceExport.h"
#include "window/convergence/ConvergenceRun.h"

class TForm1;
class TLastSumChoice;
class TSaveDialogs;

// The window's object name, by which the form finds it among its children.
inline constexpr const char* ConvergenceWindowName = "ConvergenceWindow";

class TConvergenceWindow final : public QWidget, public TConvergenceControls {
  Q_OBJECT
public:
  // A window of its own, owned by the form. Saving asks through saveDialogs, which must
  // outlive the form; the slider repeats the sum lastSum names, which must outlive the window.
  TConvergenceWindow(TForm1& form, TSaveDialogs& saveDialogs, const TLastSumChoice& lastSum);
  // Stops and joins every computation before anything else goes.
  ~TConvergenceWindow() override;

  // The following run inside a handler of the form's scheduler (TForm1::RunHandler).

  // Takes the four fields over as a sum button does; computes anew when the task differs from
  // the one shown or its table was not completed.
  void Refresh();
  // Takes the four fields over and computes everything anew.
  void Recompute();
  // Stops the integral, the table and the search within a few milliseconds; the rows computed
  // so far stay.
  void CancelComputation();
  // Reads the tolerance field (with its messages) and starts the search for the smallest n.
  void AskTolerance();
  void CopyTable();
  bool SaveTable();
  void CopyPicture();
  bool SavePicture();

  // Whether the table or the search still runs.
  bool Computing() const;
  // The rows shown, in the order of n.
  const std::vector<TConvergenceRow>& Rows() const { return FRows; }
  // The table as the copy puts it on the clipboard (tab-separated) and the file holds it
  // (separator ';'): the task's lines above the same columns, decimal commas.
  std::string TableText(char separator = '\t') const;
  // The log-log picture as shown, copied and saved.
  const QImage& Picture() const { return FPicture; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ConnectControls();
  void ConnectRun();
  // A control's action, through the form's scheduler.
  void Handle(void (TConvergenceWindow::*action)());
  TShownTask CurrentTask() const;
  // Starts the table for the form's task; the tolerance question follows it, read from the
  // field with its messages (askTolerance) or the one read last.
  void StartAll(bool askTolerance);
  void StartSearch(long double tolerance);
  // The tolerance as typed, with the field's messages; false when it is refused or empty.
  bool ReadTolerance(long double& tolerance);
  // After a pass of the main window: computes anew when its task is no longer the one shown.
  void FollowMainWindow();
  bool ShowsMainWindowsTask() const { return HasTask && Shown == CurrentTask(); }

  // What the computations report, on the window's thread.
  void ShowIntegral(const TIntegralReport& report);
  void AddRow(const TConvergenceRow& row);
  void CompleteTable();
  void ShowFailure(const TJobFailure& failure);
  void ShowStatus();
  void RedrawPicture();

  // The slider shows n without moving the main window.
  void ShowPartCount(std::int64_t n);
  void SliderMoved(int position);
  void ContextMenu(QWidget& widget, const QPoint& position, bool forTable);

  TForm1& Form;
  const TLastSumChoice& LastSum;
  TConvergenceExport Export;
  TShownTask Shown;
  bool HasTask = false;
  bool Complete = false;
  bool SettingSlider = false;
  TIntegralReport Integral;
  // The tolerance read with the task, asked once the table is complete; and the one read last.
  std::optional<long double> PendingTolerance;
  std::optional<long double> LastTolerance;
  std::vector<TConvergenceRow> FRows;
  QImage FPicture;
  // Last, so that it is the first to go: it stops its threads before anything the updates
  // touch is destroyed.
  TConvergenceRun Run;
};
