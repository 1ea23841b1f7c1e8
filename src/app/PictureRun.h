#pragma once
// The picture run: the plot area exactly as the window draws it after the sum's button,
// written as a PNG file or to standard output, and the value of the result line.

class TConsoleDialogs;
struct TCommandLine;

// Takes the line's task over through the core and runs the pass of the sum's button (the
// reset button's without --sum) on an image canvas, no window made; writes the plot area as
// PNG to the line's file or standard output, and the sum's value to standard output (to
// standard error when the picture goes to standard output). Messages go through dialogs.
// Needs the application object for text. Gives the exit code (TExitCode).
int RunPicture(const TCommandLine& line, TConsoleDialogs& dialogs);
