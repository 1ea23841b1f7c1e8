#pragma once
// The task of a run without a window: the line's four texts taken over through the core, as
// the main window takes its fields over (TaskTakeOver.h), onto the start task, with the same
// checks and messages in the same order and no limit on a text's length.

#include "expression/ExprEngine.h"
#include "sums/TaskState.h"

class TDialogs;
struct TCommandLine;

struct TLineTask {
  // The start task, then the line's texts taken over; messages through dialogs, which must
  // outlive the task.
  TLineTask(const TCommandLine& line, TDialogs& dialogs);

  TExprEngine Engine;
  TTaskState Task;
};
