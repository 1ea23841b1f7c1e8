#include "platform/UsableCores.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>

#include "platform/CgroupQuota.h"

namespace {

// The CPUs of the affinity mask; 0 where it cannot be read. The mask grows until it holds
// every CPU the kernel knows.
std::int32_t AffinityCores() {
  for (int cpus = 1024; cpus <= 1 << 20; cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const bool read = sched_getaffinity(0, size, set) == 0;
    const int count = read ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (read) return count;
    if (errno != EINVAL) return 0;
  }
  return 0;
}

} // namespace

std::int32_t UsableCores() {
  std::int32_t cores = AffinityCores();
  if (cores <= 0) cores = static_cast<std::int32_t>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L));
  // The quota is read once: the files cost more than a short pass, and it seldom changes.
  static const std::int32_t quota = CgroupQuotaCores();
  if (quota > 0) cores = std::min(cores, quota);
  return std::max(cores, 1);
}
