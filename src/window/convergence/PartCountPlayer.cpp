#include "window/convergence/PartCountPlayer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/form/Unit1.h"

namespace {


// The first n one by one, so each new bar can be seen coming; up to 100 still step by step,
// the growing steps beyond quicker (about 45 seconds from 2 to 10000).
constexpr std::int64_t SlowPartCount = 10;
constexpr int SlowMilliseconds = 700;
constexpr int LinearMilliseconds = 250;
constexpr int QuickMilliseconds = 80;

// The box layout holding widget, searched from layout down; null when none does.
QBoxLayout* BoxHolding(QLayout* layout, QWidget* widget) {
  if (!layout) return nullptr;
  auto* box = qobject_cast<QBoxLayout*>(layout);
  if (box && box->indexOf(widget) >= 0) return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* found = BoxHolding(layout->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

// Whether the object is a widget of one of the two windows.
bool InWindows(QObject* object, QWidget& first, QWidget& second) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return false;
  QWidget* window = widget->window();
  return window == &first || window == &second;
}

} // namespace

int PlayStepMilliseconds(std::int64_t n) {
  if (n < SlowPartCount) return SlowMilliseconds;
  if (n < SliderLinearPartCount) return LinearMilliseconds;
  return QuickMilliseconds;
}

TPartCountPlayer::TPartCountPlayer(TConvergenceWindow& window, TForm1& form)
    : QObject(&window), Window(window), Form(form), FButton(new QPushButton(QString::fromUtf8(PlayButtonText), &window)),
      FTimer(new QTimer(this)) {
  FButton->setObjectName(QStringLiteral("PlayButton"));
  FButton->setToolTip(QString::fromUtf8(PlayToolTip));
  // Wide enough for either text, so the slider keeps its length.
  FButton->setMinimumWidth(std::max(FButton->sizeHint().width(),
                                    FButton->fontMetrics().horizontalAdvance(QString::fromUtf8(StopPlayingText)) + 24));
  if (QBoxLayout* row = BoxHolding(window.layout(), window.SliderValue))
    row->insertWidget(row->indexOf(window.SliderValue) + 1, FButton);
  FTimer->setSingleShot(true);
  connect(FTimer, &QTimer::timeout, this, &TPartCountPlayer::Step);
  connect(FButton, &QPushButton::clicked, this, [this] { Playing() ? Stop() : Play(); });
}

TPartCountPlayer::~TPartCountPlayer() { Stop(); }

void TPartCountPlayer::Play() {
  if (FPlaying) return;
  QSlider& slider = *Window.PartCountSlider;
  FPlaying = true;
  FButton->setText(QString::fromUtf8(StopPlayingText));
  qApp->installEventFilter(this);
  // From the end, the play starts again at the smallest n.
  if (slider.value() >= slider.maximum()) {
    slider.setValue(slider.minimum());
  }
  ScheduleStep();
}

void TPartCountPlayer::Stop() {
  if (!FPlaying) return;
  FPlaying = false;
  FTimer->stop();
  qApp->removeEventFilter(this);
  FButton->setText(QString::fromUtf8(PlayButtonText));
}

void TPartCountPlayer::ScheduleStep() {
  FTimer->start(Pace(SliderPartCount(Window.PartCountSlider->value())));
}

void TPartCountPlayer::Step() {
  if (!FPlaying) return;
  // A pass still running, or waiting in a dialog: the step comes once the window is free.
  if (Form.PassScheduler().State() != TPassScheduler::TState::Idle) {
    ScheduleStep();
    return;
  }
  QSlider& slider = *Window.PartCountSlider;
  slider.setValue(slider.value() + 1);
  if (slider.value() >= slider.maximum()) {
    Stop();
    return;
  }
  ScheduleStep();
}

bool TPartCountPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (!FPlaying) return false;
  switch (event->type()) {
  case QEvent::Hide:
    // A closed window plays no more.
    if (watched == &Window) Stop();
    return false;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    if (!InWindows(watched, Window, Form)) return false;
    // The click that stops the play does nothing else: not a second start through the button.
    Stop();
    return true;
  case QEvent::KeyPress:
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !InWindows(watched, Window, Form)) return false;
    Stop();
    return true;
  default:
    return false;
  }
}
