#pragma once
// The program's command line: --version, --help, the picture, the integral and the table
// without a window, and a hidden option for tests. Started without options the program opens its window as always.

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLineOptions.h"

// Everything the command line asks for that opens no window: --help, --version, an error,
// the picture, the integral and the table. Gives their exit code (TExitCode); nothing when the window is to be
// started. No exception leaves it: an internal error is reported and ends the run with
// ecFailed.
std::optional<int> RunWithoutWindow(int argc, char** argv, TCommandLine& line) noexcept;
// The same for arguments already in UTF-8 (the program's name left out), as ProgramArguments
// gives them; programName is the application object's.
std::optional<int> RunWithoutWindow(const std::vector<std::string>& arguments, char* programName,
                                    TCommandLine& line) noexcept;
