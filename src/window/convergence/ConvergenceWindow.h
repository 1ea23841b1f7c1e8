#pragma once
// The window "Konvergenz": for the task in the main window's four fields, the integral with its
// bound (and the area where f changes sign), the table of all four sums for n = 2, 4, ..., 2^20
// with their differences and distances to the integral, the log-log picture of the distances
// with the measured orders, the smallest n for a tolerance, and the n slider that drives the
// main window.
//
// The window is modeless. Its handlers run through the main window's scheduler like the main
// window's own, so no dialog or pass nests wrongly. The table, the integral and the search run
// on threads of their own (TBackgroundJob) and hand their results back as queued updates;
// cancelling, closing this window or destroying the main window stops and joins them first.

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convergence/ConvergenceTable.h"
#include "integral/Integral.h"
#include "window/convergence/BackgroundJob.h"
#include "window/scheduling/SaveDialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;
class TForm1;
class TIntegralTerm;
class TLastSumChoice;

// The window's object name, by which the form finds it among its children.
inline constexpr const char* ConvergenceWindowName = "ConvergenceWindow";

class TConvergenceWindow final : public QWidget {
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
  // The table as the copy puts it on the clipboard: tab-separated, decimal commas.
  std::string TableText() const;
  // The log-log picture as shown, copied and saved.
  const QImage& Picture() const { return FPicture; }

  // The controls, in the order the window shows them.
  QLabel* TaskLine;
  QLabel* IntegralLine;
  QLabel* AreaCaption;
  QLabel* AreaLine;
  QLabel* SignNote;
  QSlider* PartCountSlider;
  QLabel* SliderValue;
  QTableWidget* Table;
  QLabel* RandomNote;
  QLabel* PictureView;
  QLineEdit* ToleranceField;
  QPushButton* ToleranceButton;
  QLabel* ToleranceAnswer;
  QPushButton* RecomputeButton;
  QPushButton* CancelButton;
  QPushButton* CopyTableButton;
  QPushButton* SaveTableButton;
  QLabel* StatusLine;

protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The task the window shows, as the form held it after taking the fields over.
  struct TShownTask {
    std::string Term;
    double A = 0;
    double B = 0;
    bool operator==(const TShownTask&) const = default;
  };

  void CreateControls();
  void ConnectControls();
  // A control's action, through the form's scheduler.
  void Handle(void (TConvergenceWindow::*action)());
  TShownTask CurrentTask() const;
  void StartAll();
  void StartTable(std::shared_ptr<const TIntegralTerm> term);
  void StartSearch(long double tolerance);
  // The tolerance as typed, with the field's messages; false when it is refused or empty.
  bool ReadTolerance(long double& tolerance);

  // An update of a computation as it runs on the window's thread: no exception leaves it.
  // Made on the computing thread, it captures the window but reads nothing of it there.
  TBackgroundJob::TUpdate Guarded(TBackgroundJob::TUpdate update);
  // Updates from the computations, on the window's thread.
  void ShowIntegral(const TIntegralReport& report);
  void AddRow(const TConvergenceRow& row);
  void ShowFailure(const std::string& message);
  void ShowStatus();
  void RedrawPicture();

  // The slider shows n without moving the main window.
  void ShowPartCount(std::int64_t n);
  void SliderMoved(int position);
  void ContextMenu(QWidget& widget, const QPoint& position, bool forTable);

  TForm1& Form;
  TWaitingSaveDialogs SaveDialogs;
  const TLastSumChoice& LastSum;
  TShownTask Shown;
  bool HasTask = false;
  bool Complete = false;
  bool WithIntegral = false;
  bool SettingSlider = false;
  // The tolerance read with the task, asked once the table is complete.
  std::optional<long double> PendingTolerance;
  std::vector<TConvergenceRow> FRows;
  QImage FPicture;
  QString LastTablePath;
  QString LastPicturePath;
  // Last, so that they are the first to go: they stop their threads before anything the
  // updates touch is destroyed.
  TBackgroundJob TableJob{*this};
  TBackgroundJob SearchJob{*this};
};
