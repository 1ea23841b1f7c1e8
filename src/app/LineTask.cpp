#include "app/LineTask.h"

#include "app/CommandLineOptions.h"
#include "platform/FloatEnvironment.h"
#include "sums/TaskTakeOver.h"

TLineTask::TLineTask(const TCommandLine& line, TDialogs& dialogs) : Engine(dialogs) {
  // The parser rejects unknown names, so "x" must be known before the first term.
  Engine.Variables() = {"x"};
  // The window starts from the texts its fields show; the start texts pass every check.
  TakeOverTaskTexts(StartTaskTexts, Task, Engine, dialogs);
  TakeOverTaskTexts(line.Texts, Task, Engine, dialogs);
  Task.SumKind = skNone;
  Task.RedrawOnEnter = true;
  EnsureFloatEnvironment();  // a message may have been shown
}
