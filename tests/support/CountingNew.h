#pragma once
// A global operator new that counts, for programs that show that a hot path allocates nothing,
// and that fails on request, for programs that show what a failed allocation leaves behind.
// Linking this replaces the library's new and delete for the whole program.

#include <cstddef>
#include <cstdint>

// Heap allocations through operator new since the program started.
std::size_t HeapAllocations();

// From now on the count-th allocation through operator new throws std::bad_alloc (1: the
// next one), and only that one; 0: none fails.
void FailAllocation(std::int64_t count);
