#include "support/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> Allocations{0};
std::atomic<std::size_t> FailingAt{0};  // the number of the allocation that fails; 0: none

} // namespace

std::size_t HeapAllocations() { return Allocations; }

void FailAllocation(std::int64_t count) {
  FailingAt = count > 0 ? Allocations + static_cast<std::size_t>(count) : 0;
}

void* operator new(std::size_t size) {
  if (++Allocations == FailingAt) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The pair replaces the library's new and delete together, so malloc and free do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
