#pragma once
// The CPU quota of the process's cgroup on Linux (cgroup v2's cpu.max, v1's cpu.cfs_quota_us
// over cpu.cfs_period_us), found through the mount table and the process's cgroup list.

#include <cstdint>
#include <string>

// The cores the quota grants, quota / period rounded up, of the most restrictive cgroup from
// the process's own up to the root of its hierarchy; 0 where none is set or none can be read.
// mountInfo and cgroups are the files /proc/self/mountinfo and /proc/self/cgroup (tests pass
// files of their own whose mount points lie in a folder they made).
std::int32_t CgroupQuotaCores(const std::string& mountInfo = "/proc/self/mountinfo",
                              const std::string& cgroups = "/proc/self/cgroup");
