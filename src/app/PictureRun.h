#pragma once
// The picture run: the plot area exactly as the window draws it after the sum's button,
// written as a PNG file or to standard output, and the value of the result line.

class TConsoleDialogs;
struct TCommandLine;

// Drives a window offscreen on the running application like a user (fields, sum button),
// writes its plot area as PNG to the line's file or standard output, and the sum's value to
// standard output (to standard error when the picture goes to standard output). The window's
// messages go through dialogs. Gives the exit code (TExitCode).
int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs);
