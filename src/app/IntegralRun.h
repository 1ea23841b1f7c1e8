#pragma once
// The integral run (--integral): the integral of the task in the four fields as one line,
// the value with the digits its bound justifies, a tab and the bound, or the verdict.

class TConsoleDialogs;
struct TCommandLine;

// Takes the line's task over through the core with the fields' messages (through dialogs),
// then writes the integral from a to b to standard output. Gives the exit code (TExitCode):
// ecBadInput when a text was refused, as the picture run does.
int RunIntegral(const TCommandLine& line, TConsoleDialogs& dialogs);
