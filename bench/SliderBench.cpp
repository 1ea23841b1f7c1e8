// One step of the n slider of the window "Konvergenz" as the hand moves it near its top,
// n = 10,000: n put into the main window's field, taken over, the upper sum computed and drawn,
// and the main window repainted. It follows the hand when a step fits into one frame of a
// 60 Hz screen, 16 ms. Printed against that budget and against one compute pass of the same
// sum on a canvas that draws nothing, measured in the same run.

#include <QApplication>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>

#include "BenchPlotTarget.h"
#include "FastestRunReporter.h"
#include "window/convergence/PartCountSlider.h"
#include "window/convergence/ConvergenceEntry.h"
#include "window/convergence/ConvergenceWindow.h"
#include "window/extras/ClassroomExtras.h"
#include "window/form/Unit1.h"
#include "window/scheduling/SaveDialogs.h"

namespace {

constexpr double FrameBudgetMs = 16;

// Whole bounds, which read the same as field text and as numbers.
const struct {
  const char* Term;
  int A;
  int B;
} Tasks[] = {{"4-x^2", 0, 2}, {"sin(x)*exp(-x^2/10)+sqrt(x+3)", -2, 5}};

// The main window with its extras, shown offscreen, and its window "Konvergenz" open with the
// table cancelled, so that the step is timed alone.
struct TSliderSetup {
  explicit TSliderSetup(int task) : Form(Dialogs) {
    InstallClassroomExtras(Form, SaveDialogs);
    Form.show();
    QCoreApplication::processEvents();
    Form.Edit1->setText(QString::fromUtf8(Tasks[task].Term));
    Form.Edit2->setText(QString::number(Tasks[task].A));
    Form.Edit3->setText(QString::number(Tasks[task].B));
    Form.RunHandler([this] { ShowConvergenceWindow(Form); });
    Window = ConvergenceWindowOf(Form);
    Form.RunHandler([this] { Window->CancelComputation(); });
    QCoreApplication::processEvents();
  }
  TGoAheadDialogs Dialogs;
  TQtSaveDialogs SaveDialogs;  // never opened here
  TForm1 Form;
  TConvergenceWindow* Window = nullptr;
};

// Steps between the top position (n = 10,000) and the one below it, each taken over, computed,
// drawn and painted.
void BM_SliderStep(benchmark::State& state) {
  TSliderSetup setup(static_cast<int>(state.range(0)));
  QSlider& slider = *setup.Window->PartCountSlider;
  slider.setValue(SliderLastPosition - 1);
  int position = SliderLastPosition;
  for (auto _ : state) {
    slider.setValue(position);
    setup.Form.repaint();
    position = position == SliderLastPosition ? SliderLastPosition - 1 : SliderLastPosition;
  }
  if (setup.Form.Task.PartCount < SliderPartCount(SliderLastPosition - 1) || setup.Form.Label10->text().isEmpty())
    state.SkipWithError("the slider did not compute the upper sum");
}

// The reference: one compute pass of the upper sum at n = 10,000 alone, on a canvas that draws nothing.
void BM_ComputePass(benchmark::State& state) {
  const auto& task = Tasks[state.range(0)];
  TPassSetup setup(task.Term, task.A, task.B, SliderLargestPartCount, 0);
  for (auto _ : state) setup.Plotter.DrawPlot(true);
}

constexpr int Repetitions = 5;
BENCHMARK(BM_SliderStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();
BENCHMARK(BM_ComputePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->UseRealTime();

class TRatioReporter final : public TFastestRunReporter {
public:
  void Summary() const {
    std::cout << "\nn slider, one step at n = 10000 (taken over, upper sum computed, drawn, painted), fastest of "
              << Repetitions << ":\n";
    for (int t = 0; t < 2; ++t) {
      const double step = Time("BM_SliderStep/" + std::to_string(t));
      const double pass = Time("BM_ComputePass/" + std::to_string(t));
      if (step <= 0) continue;
      std::cout << "  " << Tasks[t].Term << " on [" << Tasks[t].A << "; " << Tasks[t].B << "]: step = " << step
                << " ms; step / 16 ms budget = " << step / FrameBudgetMs << " (target < 1)";
      if (pass > 0) std::cout << "; step / compute pass alone = " << step / pass;
      std::cout << "\n";
    }
  }
};

} // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RunAndSummarize<TRatioReporter>({argv, argv + argc}, "--benchmark_enable_random_interleaving=true");
}
