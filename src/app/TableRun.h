#pragma once
// The table run (--table [FILE]): the table of the window "Konvergenz" for the task in the four
// fields as CSV, n = 2, 4, 8, ... up to the n of --n (2^20 without it).

class TConsoleDialogs;
struct TCommandLine;

// Takes the line's task over through the core with the fields' messages (through dialogs),
// then writes the CSV to the line's file, through a temporary file, or to standard output.
// Gives the exit code (TExitCode).
int RunTable(const TCommandLine& line, TConsoleDialogs& dialogs);
