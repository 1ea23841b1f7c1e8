#pragma once
// The controls of the window "Konvergenz" and their places: what the user sees, not what it
// does. The window shrinks to sit beside the main window on a small screen and to fit a
// projector at 200 %: the table's rows scroll and its columns come in tabs that each fit the
// smallest width, the picture scales, the task line is cut in the middle (its tooltip holds it
// whole).

#include <QLabel>

class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QTableWidget;
class QWidget;

// A label of one line that never widens its window: a text too long for it is shown with "…"
// in its middle, the whole text in its tooltip. text() is the whole text.
class TElidedLabel final : public QLabel {
public:
  explicit TElidedLabel(QWidget* parent) : QLabel(parent) {}
  void SetWholeText(const QString& text);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// A picture shown as large as its place allows, its proportions kept; pixmap() is the picture
// as drawn, at full size.
class TScaledPictureLabel final : public QLabel {
public:
  explicit TScaledPictureLabel(QWidget* parent);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The groups of the table's columns, one tab each in this order; n stands in every group. The
// last holds every column, side by side, for a wide window.
enum TColumnGroup { cgSums, cgDifference, cgRules, cgDistances, cgAll };
inline constexpr int ColumnGroupCount = 5;

struct TConvergenceControls {
  TElidedLabel* TaskLine = nullptr;
  QLabel* IntegralLine = nullptr;
  QLabel* AreaCaption = nullptr;
  QLabel* AreaLine = nullptr;
  QLabel* SignNote = nullptr;
  QLabel* SampledNote = nullptr;
  QSlider* PartCountSlider = nullptr;
  QLabel* SliderValue = nullptr;
  // Above the table: which group of its columns it shows. No group but "Alle Spalten" needs
  // sideways scrolling at the window's smallest width; copies and files hold every column.
  QTabBar* ColumnGroups = nullptr;
  QTableWidget* Table = nullptr;
  QLabel* RandomNote = nullptr;
  TScaledPictureLabel* PictureView = nullptr;
  QLabel* PictureNote = nullptr;
  QLineEdit* ToleranceField = nullptr;
  QPushButton* ToleranceButton = nullptr;
  QLabel* ToleranceAnswer = nullptr;
  QPushButton* RecomputeButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* CopyTableButton = nullptr;
  QPushButton* SaveTableButton = nullptr;
  QLabel* StatusLine = nullptr;

  // The area's caption and line and the note on the sign change, which appear together.
  void ShowSignChange(bool shown);
  // The distance columns, which appear where the integral exists (their tab is disabled
  // without one).
  void ShowDistanceColumns(bool shown);
  // Shows n and the columns of group.
  void ShowColumnGroup(int group);
  // Every column as wide as its widest cell or its header's widest line, no wider.
  void FitColumnsToCells();

  bool DistancesShown = false;
};

// The picture's size as drawn, in pixels of the window.
inline constexpr int ConvergencePictureWidth = 600;
inline constexpr int ConvergencePictureHeight = 360;

// Creates the controls as children of window and lays them out.
void CreateConvergenceControls(QWidget& window, TConvergenceControls& controls);

// The window's first size and place: beside the main window where the screen leaves room for
// it (as large as that room, up to 1120 x 880), else as large as the screen's free area.
void PlaceBesideMainWindow(QWidget& window, const QWidget& mainWindow);
