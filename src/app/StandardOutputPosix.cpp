#include "app/StandardOutput.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

bool WriteStandardOutput(std::string_view bytes) {
  // A reader that went away must be a write error, not a signal that ends the program.
  std::signal(SIGPIPE, SIG_IGN);
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
