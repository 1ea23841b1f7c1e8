#include "app/TableRun.h"

#include <QByteArray>

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/CommandLineTexts.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/LineTask.h"
#include "app/StandardOutput.h"
#include "convergence/ConvergenceTable.h"
#include "convergence/ConvergenceCells.h"
#include "window/convergence/ConvergenceTexts.h"
#include "window/files/FileWriting.h"

int RunTable(const TCommandLine& line, TConsoleDialogs& dialogs) {
  const TLineTask run(line, dialogs);
  if (dialogs.Failed()) return ecBadInput;

  const TConvergenceTask task{.Term = run.Task.Term,
                              .A = run.Task.IntervalA,
                              .B = run.Task.IntervalB,
                              .Largest = line.PartCountGiven ? run.Task.PartCount : ConvergenceLargestPartCount,
                              .Integral = std::nullopt};
  const std::string csv = ConvergenceCsv(ComputeConvergenceTable(task).Rows);
  if (TableToStandardOutput(line)) {
    if (WriteStandardOutput(csv)) return ecSuccess;
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  QString error;
  if (!WriteFileAtomically(QByteArray::fromStdString(csv), line.TableFile, QString::fromUtf8(TableWhat), error)) {
    std::cerr << error.toStdString() << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
