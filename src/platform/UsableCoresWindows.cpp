#include "platform/UsableCores.h"

#include <windows.h>

#include <algorithm>
#include <bit>

std::int32_t UsableCores() {
  DWORD_PTR process = 0, system = 0;
  std::int32_t cores = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    cores = static_cast<std::int32_t>(std::popcount(static_cast<unsigned long long>(process)));
  // A process spread over several processor groups reports no mask of its own.
  if (cores <= 0) cores = static_cast<std::int32_t>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
  return std::max(cores, 1);
}
