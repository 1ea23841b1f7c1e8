/*
 * Drives the main form as a user would and writes what it then shows: the line's task is typed in,
 * a button is clicked, and the plot area and value line are read back. The picture is written
 * before the value, and the first failure ends the run with its exit code.
 */
#include "app/PictureRun.h"

#include <QByteArray>
#include <QLabel>

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/OffscreenForm.h"
#include "app/StandardOutput.h"
#include "sums/TaskState.h"
#include "plot/ResultText.h"
#include "window/files/FileWriting.h"
#include "window/form/PlotPicture.h"
#include "window/form/Unit1.h"

namespace {

// The picture as PNG on standard output; false with the message on standard error.
bool WritePngToStandardOutput(const QImage& picture) {
  const QByteArray png = PngBytes(picture);
  if (png.isEmpty() || !WriteStandardOutput(std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
    std::cerr << "Das Bild konnte nicht auf die Standardausgabe geschrieben werden.\n";
    return false;
  }
  return true;
}

} // namespace

int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs) {
  TForm1 form(dialogs);
  PrepareOffscreenForm(form, line);
  // Both arrays follow the order of the kinds from skUpper on, as SumKind - skUpper is their
  // index.
  TBitBtn* const sumButtons[] = {form.BitBtn10, form.BitBtn11, form.BitBtn12, form.BitBtn13};
  QLabel* const valueLines[] = {form.Label10, form.Label11, form.Label12, form.Label13};
  // Also guards that index against kinds outside the arrays.
  const bool withSum = line.SumKind >= skUpper && line.SumKind <= skRandom;
  // Without a sum, the reset button: the start-up view, drawn with the inputs taken over.
  PressOffscreen(withSum ? *sumButtons[line.SumKind - skUpper] : *form.BitBtn6);
  // Checked before anything is written, so a refused input leaves an existing file as it was.
  if (dialogs.Failed()) return ecBadInput;

  const QImage picture = PlotPicture(form);
  const bool toStandardOutput = PictureToStandardOutput(line);
  if (toStandardOutput) {
    if (!WritePngToStandardOutput(picture)) return ecFailed;
  } else {
    QString error;
    if (!WritePngAtomically(picture, line.OutPath, error)) {
      std::cerr << error.toStdString() << '\n';
      return ecFailed;
    }
  }
  if (!withSum) return ecSuccess;
  const std::string value = ResultLineValue(valueLines[line.SumKind - skUpper]->text().toStdString());
  if (value.empty()) return ecSuccess;
  if (toStandardOutput) {
    // Standard output already holds the PNG, and text after it would end up in the picture's
    // bytes.
    std::cerr << value << '\n';
  } else if (!WriteStandardOutput(value + '\n')) {
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
