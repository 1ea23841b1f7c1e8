#pragma once
// The button "Abspielen" beside the n slider of the window "Konvergenz": it moves the slider
// one step after the other from where it stands (from the start when it stands at the end),
// so the main window draws each n in turn, at a pace that depends on n alone: slow for the
// first few n, where each bar counts, quicker up to 100, quick beyond. It stops at the
// slider's end, on any click into the program's windows and on Esc.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QPushButton;
class QTimer;
class TConvergenceWindow;
class TForm1;

// Milliseconds from the step to n until the next step.
int PlayStepMilliseconds(std::int64_t n);

class TPartCountPlayer final : public QObject {
  Q_OBJECT
public:
  // Child of the window; puts its button beside the slider.
  TPartCountPlayer(TConvergenceWindow& window, TForm1& form);
  ~TPartCountPlayer() override;


  bool Playing() const { return FPlaying; }
  void Play();
  void Stop();
  QPushButton& Button() { return *FButton; }
  // The pace; tests make it quicker.
  std::function<int(std::int64_t n)> Pace = PlayStepMilliseconds;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Step();
  void ScheduleStep();

  TConvergenceWindow& Window;
  TForm1& Form;
  QPushButton* FButton;
  QTimer* FTimer;
  bool FPlaying = false;
};
