/*
 * Builds the convergence window's widgets, lays them out and decides which table columns, notes
 * and sizes are shown. CreateConvergenceControls fills the struct of pointers first; the struct's
 * methods use those pointers unchecked and so need it to have run. A change of tab leads to
 * ShowColumnGroup, which combines the chosen group with the DistancesShown flag. The two label
 * classes report small size hints and adapt their content when painting, so the layout may shrink
 * them. PlaceBesideMainWindow reads the window's minimum size, which is meaningful only once the
 * layout exists.
 */
#include "window/convergence/ConvergenceControls.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "convergence/ConvergenceCells.h"
#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/form/FormFonts.h"

namespace {

constexpr int SliderPageStep = 10;
// The smallest picture still readable: its axis labels and the legend keep their size.
constexpr int SmallestPictureWidth = 240;
// Keeps the proportions of the full picture: 360 * 240 / 600 = 144.
constexpr int SmallestPictureHeight = ConvergencePictureHeight * SmallestPictureWidth / ConvergencePictureWidth;
// Rows of the table visible at the least.
constexpr int SmallestTableHeight = 96;
// The first size where the screen leaves room for it.
constexpr int PreferredWidth = 1120;
constexpr int PreferredHeight = 880;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Headers are assigned to columns by position, so a column added without its header stops the
// build here.
static_assert(std::size(ShownConvergenceHeaders) == ConvergenceColumnCount);

// Whether column belongs to group (n belongs to every one).
bool InColumnGroup(int column, int group) {
  // The range tests rely on the order of the column enumeration: a column inserted between the two
  // ends of a range joins that group by itself.
  switch (group) {
  case cgSums: return column >= ccUpper && column <= ccRandom;
  case cgDifference: return column == ccUpper || column == ccLower || column == ccDifference;
  case cgRules:
    return column == ccTrapezoid || column == ccSimpson || column == ccDistanceTrapezoid ||
           column == ccDistanceSimpson;
  case cgDistances: return column >= ccDistanceUpper && column <= ccDistanceRandom;
  case cgAll: return true;
  }
  return false;
}

// Counts everything from ccDistanceUpper to the last column, so a column of another kind has to
// stand before it.
bool IsDistanceColumn(int column) { return column >= ccDistanceUpper; }

QLabel* WrappedNote(const char* text, QWidget& window) {
  auto* note = new QLabel(Utf8(text), &window);
  note->setWordWrap(true);
  return note;
}

} // namespace

void TElidedLabel::SetWholeText(const QString& text) {
  setText(text);
  setToolTip(text);
}

// About eight characters wide whatever the text, so a long task cannot raise the window's minimum
// width.
QSize TElidedLabel::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()}; }

// The preferred width is the minimum too; any further width comes from the layout, not from the
// text.
QSize TElidedLabel::sizeHint() const { return {minimumSizeHint().width(), QLabel::sizeHint().height()}; }

void TElidedLabel::paintEvent(QPaintEvent* event) {
  const QRect place = contentsRect();
  // A text that fits is left to QLabel. Only a longer one is painted here, with the label's own
  // font, colour and alignment, so that both cases look alike.
  if (fontMetrics().horizontalAdvance(text()) <= place.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(place, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, place.width()));
}

TScaledPictureLabel::TScaledPictureLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TScaledPictureLabel::minimumSizeHint() const { return {SmallestPictureWidth, SmallestPictureHeight}; }

// Smaller than the picture: where the window is short, the table's rows come first.
QSize TScaledPictureLabel::sizeHint() const { return minimumSizeHint(); }

// Works in device-independent pixels: a pixmap of 1200 x 720 with a pixel ratio of 2 counts as 600
// x 360. The base class is not called, as it would draw the pixmap unscaled.
void TScaledPictureLabel::paintEvent(QPaintEvent*) {
  const QPixmap shown = pixmap();
  if (shown.isNull()) return;
  // Never enlarged: the picture is drawn for its full size, and blurs above it.
  const QSize size = shown.deviceIndependentSize().toSize().scaled(contentsRect().size(), Qt::KeepAspectRatio);
  // For a 600 x 360 picture, a place of 300 x 300 gives 300 x 180. A place of 800 x 600 would give
  // 800 x 480, which is wider than 600, so the full size is used and the rest stays empty.
  const QSize drawn = size.width() > ConvergencePictureWidth ? QSize(ConvergencePictureWidth, ConvergencePictureHeight) : size;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(contentsRect().topLeft(), drawn), shown);
}

void TConvergenceControls::ShowSignChange(bool shown) {
  for (QWidget* widget : {static_cast<QWidget*>(AreaCaption), static_cast<QWidget*>(AreaLine),
                          static_cast<QWidget*>(SignNote)})
    widget->setVisible(shown);
}

void TConvergenceControls::ShowDistanceColumns(bool shown) {
  // Set first, because changing the tab below runs ShowColumnGroup through the signal, and that
  // reads the flag.
  DistancesShown = shown;
  // Before the tab is disabled, which would choose its neighbour.
  if (!shown && ColumnGroups->currentIndex() == cgDistances) ColumnGroups->setCurrentIndex(cgSums);
  ColumnGroups->setTabEnabled(cgDistances, shown);
  ColumnGroups->setTabToolTip(cgDistances, Utf8(shown ? DistancesGroupToolTip : NoDistancesToolTip));
  // Called directly since the tab often stays the same and then sends no signal, although the
  // columns it shows may change, as on the tab with all columns.
  ShowColumnGroup(ColumnGroups->currentIndex());
}

void TConvergenceControls::ShowColumnGroup(int group) {
  for (int column = 0; column < ConvergenceColumnCount; ++column) {
    // Without distances the rules group shrinks to n, trapezoid and Simpson, and the group of all
    // columns loses its distance part.
    const bool shown = column == ccPartCount || (InColumnGroup(column, group) && (DistancesShown || !IsDistanceColumn(column)));
    Table->setColumnHidden(column, !shown);
  }
}

void TConvergenceControls::FitColumnsToCells() {
  const QHeaderView& header = *Table->horizontalHeader();
  // Measured with the header's font, which may differ from that of the cells.
  const QFontMetrics metrics = header.fontMetrics();
  // The header draws its label inside this margin on either side, the grid takes a pixel.
  const int headerMargin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 3;
  for (int column = 0; column < ConvergenceColumnCount; ++column) {
    // A header may have several lines, so the widest single line counts, not the whole text. With
    // a line of 70 pixels and a style margin of 4 the header needs 70 + 2 * 4 + 3 = 81; a cell
    // hint of 90 would win over it.
    int widest = 0;
    for (const QString& line : Table->horizontalHeaderItem(column)->text().split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    // Public in the base class only; the table's own hint measures the cells alone.
    const int cells = static_cast<const QAbstractItemView*>(Table)->sizeHintForColumn(column);
    Table->setColumnWidth(column, std::max(widest + headerMargin, cells));
  }
}

// Every widget gets window as its parent, which deletes it; the struct holds plain pointers and
// owns nothing. It must stay at its address as long as the table lives, because the tab connection
// keeps a reference to it.
void CreateConvergenceControls(QWidget& window, TConvergenceControls& c) {
  c.TaskLine = new TElidedLabel(&window);
  c.TaskLine->setFont(LargeFont());

  auto* integralCaption = new QLabel(Utf8(IntegralCaptionText), &window);
  c.IntegralLine = new QLabel(&window);
  c.AreaCaption = new QLabel(Utf8(AreaCaptionText), &window);
  c.AreaLine = new QLabel(&window);
  for (QLabel* line : {c.IntegralLine, c.AreaLine}) {
    line->setFont(LargeFont());
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  c.SignNote = WrappedNote(SignChangeText, window);
  // Starts empty and hidden, so it takes no room in the layout until it has something to say.
  c.SampledNote = WrappedNote("", window);
  c.SampledNote->hide();

  auto* sliderCaption = new QLabel(Utf8(SliderCaptionText), &window);
  c.PartCountSlider = new QSlider(Qt::Horizontal, &window);
  c.PartCountSlider->setRange(0, SliderLastPosition);
  c.PartCountSlider->setSingleStep(1);
  c.PartCountSlider->setPageStep(SliderPageStep);
  // The value changes while the handle is being dragged, not just when it is released.
  c.PartCountSlider->setTracking(true);
  c.PartCountSlider->setToolTip(Utf8(SliderToolTip));
  c.SliderValue = new QLabel(&window);
  // Reserves room for a long value, so that the slider beside it keeps its length while n gains or
  // loses digits up to that width.
  c.SliderValue->setMinimumWidth(c.SliderValue->fontMetrics().horizontalAdvance(QStringLiteral("n = 100000")));

  c.ColumnGroups = new QTabBar(&window);
  // A tab's index is used directly as its TColumnGroup, so these names must keep the order of that
  // enumeration.
  for (const char* name : {SumsGroupText, DifferenceGroupText, RulesGroupText, DistancesGroupText, AllColumnsText})
    c.ColumnGroups->addTab(Utf8(name));
  c.ColumnGroups->setTabToolTip(cgRules, Utf8(RulesGroupToolTip));
  c.ColumnGroups->setTabToolTip(cgDistances, Utf8(DistancesGroupToolTip));
  c.ColumnGroups->setExpanding(false);
  c.ColumnGroups->setDrawBase(false);
  c.Table = new QTableWidget(0, ConvergenceColumnCount, &window);
  QStringList headers;
  for (const char* header : ShownConvergenceHeaders) headers << Utf8(header);
  c.Table->setHorizontalHeaderLabels(headers);
  c.Table->verticalHeader()->hide();
  c.Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  c.Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The table opens no menu itself but emits customContextMenuRequested; whoever wants a menu
  // connects to that signal.
  c.Table->setContextMenuPolicy(Qt::CustomContextMenu);
  c.Table->setMinimumHeight(SmallestTableHeight);
  c.Table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Connected after the tabs were added, since the first addTab already changes the current index,
  // and at that time the table did not exist. The table is the context object, so the connection
  // ends with it.
  QObject::connect(c.ColumnGroups, &QTabBar::currentChanged, c.Table, [&c](int group) { c.ShowColumnGroup(group); });
  // Also hides the columns outside the first group, as it ends in ShowColumnGroup with the current
  // tab.
  c.ShowDistanceColumns(false);
  // There are no rows yet, so the headers alone decide. Widths do not follow later cells by
  // themselves; the call has to be repeated once the table is filled.
  c.FitColumnsToCells();

  c.RandomNote = WrappedNote(RandomNoteText, window);

  c.PictureView = new TScaledPictureLabel(&window);
  c.PictureView->setContextMenuPolicy(Qt::CustomContextMenu);
  c.PictureNote = WrappedNote("", window);
  c.PictureNote->hide();

  auto* toleranceCaption = new QLabel(Utf8(ToleranceCaptionText), &window);
  c.ToleranceField = new QLineEdit(Utf8(DefaultToleranceText), &window);
  c.ToleranceField->setToolTip(Utf8(ToleranceToolTip));
  c.ToleranceField->setMaximumWidth(120);
  c.ToleranceField->setMinimumWidth(c.ToleranceField->fontMetrics().horizontalAdvance(QStringLiteral("0,00001")) + 12);
  c.ToleranceButton = new QPushButton(Utf8(ToleranceButtonText), &window);
  c.ToleranceAnswer = new QLabel(&window);
  c.ToleranceAnswer->setWordWrap(true);
  c.ToleranceAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Kept at the top, so that an answer growing by a line does not move the lines above it.
  c.ToleranceAnswer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  c.RecomputeButton = new QPushButton(Utf8(RecomputeButtonText), &window);
  c.RecomputeButton->setToolTip(Utf8(RecomputeToolTip));
  c.CancelButton = new QPushButton(Utf8(CancelComputationText), &window);
  c.CopyTableButton = new QPushButton(Utf8(CopyTableText), &window);
  c.SaveTableButton = new QPushButton(Utf8(SaveTableText), &window);
  c.StatusLine = WrappedNote("", window);

  auto* integrals = new QGridLayout;
  integrals->addWidget(integralCaption, 0, 0);
  integrals->addWidget(c.IntegralLine, 0, 1);
  integrals->addWidget(c.AreaCaption, 1, 0);
  integrals->addWidget(c.AreaLine, 1, 1);
  // Spare width goes to the values, which keeps them close to their captions.
  integrals->setColumnStretch(1, 1);

  auto* slider = new QHBoxLayout;
  slider->addWidget(sliderCaption);
  slider->addWidget(c.PartCountSlider, 1);
  slider->addWidget(c.SliderValue);

  auto* toleranceRow = new QHBoxLayout;
  toleranceRow->addWidget(toleranceCaption);
  toleranceRow->addWidget(c.ToleranceField);
  toleranceRow->addWidget(c.ToleranceButton);
  toleranceRow->addStretch(1);
  auto* tolerance = new QVBoxLayout;
  tolerance->addLayout(toleranceRow);
  tolerance->addWidget(c.ToleranceAnswer);
  tolerance->addStretch(1);
  auto* picture = new QVBoxLayout;
  picture->addWidget(c.PictureView, 1);
  picture->addWidget(c.PictureNote);
  auto* lower = new QHBoxLayout;
  // The picture gets two thirds of the spare width, the tolerance part one third.
  lower->addLayout(picture, 2);
  lower->addLayout(tolerance, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(c.RecomputeButton);
  buttons->addWidget(c.CancelButton);
  buttons->addStretch(1);
  buttons->addWidget(c.CopyTableButton);
  buttons->addWidget(c.SaveTableButton);

  // Installs itself as the window's layout. The table and the row with the picture share spare
  // height equally, each with stretch 1; the other rows have no stretch.
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(c.TaskLine);
  layout->addLayout(integrals);
  layout->addWidget(c.SignNote);
  layout->addWidget(c.SampledNote);
  layout->addLayout(slider);
  layout->addWidget(c.ColumnGroups);
  layout->addWidget(c.Table, 1);
  layout->addWidget(c.RandomNote);
  layout->addLayout(lower, 1);
  layout->addLayout(buttons);
  layout->addWidget(c.StatusLine);
  c.ShowSignChange(false);
}

void PlaceBesideMainWindow(QWidget& window, const QWidget& mainWindow) {
  // Falls back to the primary screen, and without any screen to a rectangle of the preferred size,
  // so the arithmetic below still has bounds.
  const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, PreferredWidth, PreferredHeight);
  const QRect main = mainWindow.frameGeometry();
  const QSize smallest = window.minimumSizeHint();
  // Room for a window frame between the two and at the screen's edge.
  constexpr int Gap = 8;
  // With a free area of columns 0 to 1919 and the main window on 100 to 899, the right side offers
  // 1919 - 899 - 16 = 1004 pixels and the left 100 - 16 = 84. The window becomes 1004 wide and
  // starts at column 907.
  const int right = free.right() - main.right() - 2 * Gap;
  const int left = main.left() - free.left() - 2 * Gap;
  // A free height of 1040 gives the preferred 880, one of 700 gives 700 - 32 = 668. The layout's
  // minimum wins over both.
  const int height = std::max(smallest.height(), std::min(PreferredHeight, free.height() - 4 * Gap));
  if (std::max(right, left) >= smallest.width()) {
    const int width = std::min(PreferredWidth, std::max(right, left));
    window.resize(width, height);
    // Equal room on both sides goes to the right.
    window.move(right >= left ? main.right() + Gap : main.left() - Gap - width, free.top() + Gap);
    return;
  }
  // Neither side holds the smallest width, so only the size is set and the position is left alone.
  // A free width of 1024 gives 1024 - 16 = 1008.
  window.resize(std::max(smallest.width(), std::min(PreferredWidth, free.width() - 2 * Gap)), height);
}
