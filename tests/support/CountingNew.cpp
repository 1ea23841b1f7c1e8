#include "support/CountingNew.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t Allocations = 0;

} // namespace

std::size_t HeapAllocations() { return Allocations; }

void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The pair replaces the library's new and delete together, so malloc and free do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
