// Fuzz target: whole drawing passes, compute and redraw, on the image canvas.
//
// Input, as lines: the term; a; b (read by TryStrToFloat, defaults 0 and 2); n (TryStrToInt,
// default 4, values below 2 give 4, above 10^5 give 10^5); a line of operations (the first twelve count); the plot
// width and height (TryStrToInt, taken modulo 1001, default 665). Each operation byte picks
// by its low four bits: 0..8 a view operation and a redraw pass, 9..12 a sum kind and a
// compute pass, 13 a redraw pass, 14 a compute pass of the current kind, 15 no kind and a
// redraw pass; its bit 4 answers the warnings of that pass ("OK" when set).
// Checked: no crash, no sanitizer report, no error but an evaluation error out of a pass,
// and every result line written is empty or "= " and a well-formed number with a comma.

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "NumberShape.h"
#include "sums/Sampler.h"
#include "sums/SqrtPreCheck.h"
#include "sums/TaskState.h"
#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"
#include "platform/FloatFault.h"
#include "platform/NumberText.h"
#include "plot/DrawPlot.h"
#include "plot/ViewState.h"
#include "window/canvas/ImageCanvas.h"

namespace {

constexpr std::int64_t MaxPartCount = 100000;
constexpr std::size_t MaxOperations = 12;
constexpr int RightColumn = 169;  // the window's input and result column beside the plot

class TAnsweringDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool ConfirmWarning(const std::string&) override { return AnswerOk; }
  void ShowGeneralError(const std::string&) override {}
  bool AnswerOk = false;
};

class TCheckingTarget final : public TPlotTarget {
public:
  TCheckingTarget(int width, int height) : Surface(width + RightColumn, height), Width(width), Height(height) {}
  TCanvas& Canvas() override { return Surface; }
  int PlotWidth() override { return Width; }
  int PlotHeight() override { return Height; }
  int ClientWidth() override { return Width + RightColumn; }
  int ClientHeight() override { return Height; }
  TColor WindowColor() override { return RgbColor(240, 240, 240); }
  void SetResultLine(std::int32_t kind, const std::string& text) override {
    FUZZ_CHECK(kind >= skUpper && kind <= skRandom, "result line of kind " + std::to_string(kind));
    FUZZ_CHECK(IsResultText(text), "result line " + Escaped(text));
  }

  // Empty, or "= " and a number with a decimal comma in the fixed form of "0.##########"
  // or, from 10^18 on, the scientific form with 15 significant digits.
  static bool IsResultText(const std::string& text) {
    if (text.empty()) return true;
    if (text.rfind("= ", 0) != 0 || text.find('.') != std::string::npos) return false;
    std::string number = text.substr(2);
    for (char& c : number)
      if (c == ',') c = '.';
    return numbershape::IsFixed(number, 1, 0, 10) || numbershape::IsScientific(number, 15);
  }

  TImageCanvas Surface;
  int Width;
  int Height;
};

// The pieces of the window's passes, wired as the window wires them.
struct TPassUnderTest {
  TPassUnderTest(int width, int height)
      : Engine(Dialogs), Target(width, height), Plotter(Engine, Task, View, Random, Target, Dialogs) {
    Engine.Variables() = {"x"};
    Plotter.PreCheck = [this] { return SqrtPreCheck(Engine, Task, Dialogs); };
  }
  // A pass as a handler of the window runs it: an evaluation error ends it (and would be
  // shown by the general error report); anything else is a fault.
  void Pass(bool compute) {
    try {
      Plotter.DrawPlot(compute);
    } catch (const EEvalError&) {
    }
  }

  TAnsweringDialogs Dialogs;
  TExprEngine Engine{Dialogs};
  TTaskState Task;
  TViewState View;
  TRandomGenerator Random;
  TCheckingTarget Target;
  TPlotter Plotter;
};

std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = SplitLines(data, size);
  lines.resize(7);
  return lines;
}

int PlotSize(const std::string& text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) return 665;
  return static_cast<int>((static_cast<std::int64_t>(value) % 1001 + 1001) % 1001);
}

void ViewOperation(TViewState& view, int which) {
  static void (*const Operations[])(TViewState&) = {PanLeft, PanRight, StretchX, SqueezeX, PanDown,
                                                     PanUp,   StretchY, SqueezeY, ResetView};
  Operations[which](view);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);  // text on the image canvas needs it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> line = Lines(data, size);
  TPassUnderTest pass(PlotSize(line[5]), PlotSize(line[6]));
  TTaskState& task = pass.Task;
  task.Term = line[0];
  task.IntervalA = 0;
  task.IntervalB = 2;
  task.PartCount = 4;
  double bound = 0;
  if (TryStrToFloat(line[1], bound)) task.IntervalA = bound;
  if (TryStrToFloat(line[2], bound)) task.IntervalB = bound;
  std::int32_t n = 0;
  if (TryStrToInt(line[3], n) && n >= 2) task.PartCount = n > MaxPartCount ? MaxPartCount : n;
  task.RedrawOnEnter = true;

  // As at start-up: the term handed over, the reset view, the first pass.
  pass.Engine.SetFormula(task.Term);
  ResetView(pass.View);
  pass.Pass(false);

  // A few operations are enough to reach every state; more would only slow the run.
  const std::string operations = line[4].substr(0, MaxOperations);
  for (const char c : operations) {
    const auto op = static_cast<unsigned char>(c);
    pass.Dialogs.AnswerOk = (op & 16) != 0;
    const int which = op & 15;
    if (which <= 8) {
      ViewOperation(pass.View, which);
      pass.Pass(false);
    } else if (which <= 12) {
      task.SumKind = static_cast<TSumKind>(which - 8);
      pass.Pass(true);
    } else if (which == 13) {
      pass.Pass(false);
    } else if (which == 14) {
      pass.Pass(true);
    } else {
      task.SumKind = skNone;
      pass.Pass(false);
    }
  }
  return 0;
}
