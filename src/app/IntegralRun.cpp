#include "app/IntegralRun.h"

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/CommandLineTexts.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/LineTask.h"
#include "app/StandardOutput.h"
#include "integral/Integral.h"
#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"

int RunIntegral(const TCommandLine& line, TConsoleDialogs& dialogs) {
  const TLineTask run(line, dialogs);
  if (dialogs.Failed()) return ecBadInput;

  TIntegralResult integral;
  // A refused term has been reported above; without a term f is defined nowhere.
  integral.Outcome = TIntegralOutcome::DoesNotExist;
  // Computed as the window "Konvergenz" computes it, with the area: the zeros of f split the
  // pieces there, which can move the last digit, and both are to show the same digits.
  if (const auto term = ParseIntegralTerm(run.Task.Term))
    integral = ComputeIntegral(*term, TypedBound(run.Task.IntervalAText, run.Task.IntervalA),
                               TypedBound(run.Task.IntervalBText, run.Task.IntervalB), {.WithArea = true})
                   .Integral;
  if (!WriteStandardOutput(IntegralLine(integral) + '\n')) {
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
