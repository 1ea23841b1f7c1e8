#pragma once
// Standard output of a run without a window, written so that a failed write is noticed: a
// full disk, a closed pipe or /dev/full end the run with a message instead of passing for
// success.

#include <string_view>

// Writes bytes to standard output and flushes them; false when any of them could not be
// written.
bool WriteStandardOutput(std::string_view bytes);
