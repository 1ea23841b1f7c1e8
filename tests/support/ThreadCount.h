#pragma once
// How many threads the process has, for tests that show that no thread is left running.

#include <charconv>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Threads of this process now, from /proc/self/status; -1 where that cannot be read.
inline int ThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Threads:", 0) != 0) continue;
    const std::size_t digits = line.find_first_not_of(" \t", 8);
    int count = -1;
    if (digits != std::string::npos) std::from_chars(line.data() + digits, line.data() + line.size(), count);
    return count;
  }
  return -1;
}

// The thread count once it is back to count, or after two seconds whatever it is then: a
// joined thread leaves the count only when the kernel has reaped it, a moment after the join.
inline int ThreadCountSettledAt(int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int now = ThreadCount();
  while (now != count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    now = ThreadCount();
  }
  return now;
}

// The thread count before a test starts threads of its own. A thread is started and joined
// first, so that a runtime that starts a helper thread with the first thread of the program
// (ThreadSanitizer does) has done so; then the count is read once it holds still.
inline int ThreadCountAtRest() {
  std::thread([] {}).join();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int count = ThreadCount();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int now = ThreadCount();
    if (now == count || std::chrono::steady_clock::now() >= deadline) return now;
    count = now;
  }
}
