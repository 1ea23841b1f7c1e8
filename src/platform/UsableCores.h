#pragma once
// How many cores this process may really use: the machine's count is not it under taskset, a
// container's CPU limit or a cgroup's quota, where starting a thread per core of the machine
// makes the threads queue for the few cores granted. One file per platform, chosen by CMake.

#include <cstdint>

// The cores of the process's affinity mask, fewer where a CPU quota grants less; at least 1.
std::int32_t UsableCores();
