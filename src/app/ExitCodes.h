#pragma once
// The exit codes of a run without a window, as --help and the manual page list them.

enum TExitCode : int {
  ecSuccess = 0,
  // A file or standard output could not be written, or an internal error ended the run.
  ecFailed = 1,
  // A wrong option, or an input the window would refuse with its message.
  ecBadInput = 2,
};
