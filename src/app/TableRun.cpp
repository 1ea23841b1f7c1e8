/*
 * Builds the whole CSV in memory before writing any of it, so rejected input leaves no partial
 * table; write failures are reported on standard error, apart from the CSV.
 */
#include "app/TableRun.h"

#include <QByteArray>

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/OffscreenForm.h"
#include "app/StandardOutput.h"
#include "convergence/ConvergenceTable.h"
#include "convergence/ConvergenceText.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/form/Unit1.h"
#include "window/files/FileWriting.h"

int RunTable(const TCommandLine& line, TConsoleDialogs& dialogs) {
  TForm1 form(dialogs);
  TakeOverOffscreen(form, line);
  // Must precede the reading of form.Task: a failed take-over shows here only in dialogs.
  if (dialogs.Failed()) return ecBadInput;

  // The flag decides, not the form's count: with --n 64 the rows end at 64.
  const TConvergenceTask task{.Term = form.Task.Term,
                              .A = form.Task.IntervalA,
                              .B = form.Task.IntervalB,
                              .Largest = line.PartCountGiven ? form.Task.PartCount : ConvergenceLargestPartCount,
                              .Integral = std::nullopt};
  const std::string csv = ConvergenceCsv(ComputeConvergenceTable(task).Rows);
  if (TableToStandardOutput(line)) {
    // A failure can come after part of the CSV went out; only the exit code tells.
    if (WriteStandardOutput(csv)) return ecSuccess;
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  QString error;
  // error is read only after a false result.
  if (!WriteFileAtomically(QByteArray::fromStdString(csv), line.TablePath, QString::fromUtf8(TableWhat), error)) {
    std::cerr << error.toStdString() << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
