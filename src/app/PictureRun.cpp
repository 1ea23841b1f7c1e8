#include "app/PictureRun.h"

#include <QByteArray>

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/CommandLineTexts.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/LineTask.h"
#include "app/PicturePlotTarget.h"
#include "app/StandardOutput.h"
#include "plot/DrawPlot.h"
#include "plot/ResultText.h"
#include "plot/ViewState.h"
#include "sums/Sampler.h"
#include "sums/SqrtPreCheck.h"
#include "sums/TaskState.h"
#include "window/files/FileWriting.h"
#include "window/scheduling/DialogTexts.h"
#include "window/scheduling/HandlerGuard.h"
#include "window/vector/PictureCaption.h"
#include "window/vector/VectorPicture.h"
#include "window/vector/Worksheet.h"

namespace {

// The picture as PNG on standard output; false with the message on standard error.
bool WritePngToStandardOutput(const QImage& picture) {
  const QByteArray png = PngBytes(picture);
  if (png.isEmpty() || !WriteStandardOutput(std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
    std::cerr << PictureToStandardOutputFailedText << '\n';
    return false;
  }
  return true;
}

} // namespace

int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs) {
  TLineTask run(line, dialogs);
  // The window's start view: the pass after start and the reset button draw it.
  TViewState view;
  ResetView(view);
  // Fresh, as at the first press after the window's start; a vector picture draws the pass
  // once more from the same random points.
  TRandomGenerator random;
  const TRandomGenerator startingRandom = random;
  TPicturePlotTarget target(line.PlotSize.width(), line.PlotSize.height(), line.Scale);
  TPlotter plotter(run.Engine, run.Task, view, random, target, dialogs);
  plotter.PreCheck = [&] { return SqrtPreCheck(run.Engine, run.Task, dialogs); };
  // The pass of the sum's button; without a sum, the reset button's pass.
  const bool withSum = IsSumKind(line.SumKind);
  run.Task.SumKind = withSum ? static_cast<TSumKind>(line.SumKind) : skNone;
  // As the window runs a pass: what ends it (an overflow, an evaluation error of the check)
  // is the general error report, and the run ends as for any message.
  RunGuarded(dialogs, [&] { plotter.DrawPlot(withSum); });
  if (dialogs.Failed()) return ecBadInput;

  const QImage picture = target.Picture();
  const bool toStandardOutput = PictureToStandardOutput(line);
  TVectorFormat format;
  if (!toStandardOutput && VectorFormatOfPath(line.OutFile.Shown, format)) {
    TPictureRequest request;
    request.Task = run.Task;
    request.Task.InputsChanged = false;
    request.View = view;
    request.Random = startingRandom;
    request.Compute = withSum;
    request.Width = line.PlotSize.width();
    request.Height = line.PlotSize.height();
    const TTaskTexts& texts = line.Texts;
    if (line.Caption || line.Worksheet) {
      TCaptionTask caption{QString::fromStdString(texts.Term), QString::fromStdString(texts.IntervalA),
                           QString::fromStdString(texts.IntervalB), QString::fromStdString(texts.PartCount),
                           run.Task.SumKind, false, {}};
      for (const TSumKind kind : SumKinds)
        caption.ResultLines[KindIndex(kind)] = QString::fromStdString(target.ResultLine(kind));
      request.Caption = PictureCaptionText(caption);
    }
    const TWorksheetTask sheet{QString::fromStdString(texts.Term), QString::fromStdString(texts.IntervalA),
                               QString::fromStdString(texts.IntervalB), QString::fromStdString(texts.PartCount),
                               run.Task.Term, run.Task.IntervalA, run.Task.IntervalB, run.Task.PartCount};
    const QByteArray bytes = line.Worksheet ? WorksheetPdfBytes(run.Engine, request, sheet)
                                            : VectorPictureBytes(run.Engine, request, format);
    QString error;
    if (!WriteFileAtomically(bytes, line.OutFile, QString::fromUtf8(PictureWhat), error)) {
      std::cerr << error.toStdString() << '\n';
      return ecFailed;
    }
  } else if (toStandardOutput) {
    if (!WritePngToStandardOutput(picture)) return ecFailed;
  } else {
    QString error;
    if (!WritePngAtomically(picture, line.OutFile, error)) {
      std::cerr << error.toStdString() << '\n';
      return ecFailed;
    }
  }
  if (!withSum) return ecSuccess;
  const std::string value = ResultLineValue(target.ResultLine(line.SumKind));
  if (value.empty()) return ecSuccess;
  if (toStandardOutput) {
    std::cerr << value << '\n';
  } else if (!WriteStandardOutput(value + '\n')) {
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
