#pragma once
// A global operator new that counts, for programs that show that a hot path allocates nothing.
// Linking this replaces the library's new and delete for the whole program.

#include <cstddef>

// Heap allocations through operator new since the program started.
std::size_t HeapAllocations();
