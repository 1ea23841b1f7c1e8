#include "app/IntegralRun.h"

#include <iostream>
#include <string>

#include "app/CommandLineOptions.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/OffscreenForm.h"
#include "app/StandardOutput.h"
#include "integral/Integral.h"
#include "integral/IntegralTerm.h"
#include "integral/IntegralText.h"
#include "platform/FloatEnvironment.h"
#include "window/form/Unit1.h"

int RunIntegral(const TCommandLine& line, TConsoleDialogs& dialogs) {
  TForm1 form(dialogs);
  TakeOverOffscreen(form, line);
  if (dialogs.Failed()) return ecBadInput;

  EnsureFloatEnvironment();
  TIntegralResult integral;
  // A refused term has been reported above; without a term f is defined nowhere.
  integral.Outcome = TIntegralOutcome::DoesNotExist;
  // Computed as the window "Konvergenz" computes it, with the area: the zeros of f split the
  // pieces there, which can move the last digit, and both are to show the same digits.
  if (const auto term = ParseIntegralTerm(form.Task.Term))
    integral = ComputeIntegral(*term, form.Task.IntervalA, form.Task.IntervalB, {.WithArea = true}).Integral;
  if (!WriteStandardOutput(IntegralLine(integral) + '\n')) {
    std::cerr << StandardOutputFailedText << '\n';
    return ecFailed;
  }
  return ecSuccess;
}
