#pragma once
// A seam for the heights of a compute pass (THeightControl::BeforeChunk) that makes chunks
// fail with std::runtime_error("chunk <number>"). With one thread the caller's chunk 2 fails.
// With more, every chunk a worker takes fails, and the caller's own chunks wait until one has:
// so the error that comes out first is always a worker's, that of the first chunk a worker
// took.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

class TFailingChunks {
public:
  // threads: the threads of the computation, the caller's included; the caller is this thread.
  explicit TFailingChunks(std::int32_t threads) : Threads(threads), Caller(std::this_thread::get_id()) {}

  std::function<void(std::int64_t chunk)> Seam() {
    return [this](std::int64_t chunk) {
      if (Threads == 1) {
        if (chunk == 2) throw std::runtime_error("chunk 2");
        return;
      }
      if (std::this_thread::get_id() == Caller) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Failed.load() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
      }
      std::int64_t first = FirstFailed.load();
      while (chunk < first && !FirstFailed.compare_exchange_weak(first, chunk)) {}
      Failed.store(true);
      throw std::runtime_error("chunk " + std::to_string(chunk));
    };
  }

  // The chunk whose error comes out first, once the computation has ended with it.
  std::int64_t Due() const { return Threads == 1 ? 2 : FirstFailed.load(); }

private:
  const std::int32_t Threads;
  const std::thread::id Caller;
  std::atomic<std::int64_t> FirstFailed{std::numeric_limits<std::int64_t>::max()};
  std::atomic<bool> Failed{false};
};
