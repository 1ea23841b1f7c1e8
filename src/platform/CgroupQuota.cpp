/*
 * Turns the cgroup CPU limits of a process into a whole number of cores. The mount table is read
 * first, then each line of the process's cgroup list is matched against the mounts of its own
 * cgroup version. For a match, the folders from the cgroup up to the mount point are read, and the
 * smallest quota found wins. Throughout, 0 means "no limit known", so an unreadable file or a
 * malformed line drops out instead of stopping the search.
 */
#include "platform/CgroupQuota.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Keeps empty parts: n separators give n + 1 parts, and an empty text gives one empty part. The
// test for v2's empty controller list relies on this.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// The mount table writes a space, a tab, a newline and a backslash in a path as \ooo.
std::string Unescaped(std::string_view path) {
  std::string plain;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Three characters must follow the backslash: "\040" is octal 40, code 32, a space. If they
    // are not all octal digits, the backslash is copied as it stands.
    if (path[i] == '\\' && i + 3 < path.size()) {
      int code = 0;
      const auto [end, error] = std::from_chars(path.data() + i + 1, path.data() + i + 4, code, 8);
      if (error == std::errc() && end == path.data() + i + 4) {
        plain += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    plain += path[i];
  }
  return plain;
}

std::optional<std::int64_t> Integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" and an empty text both give nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> FirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  return line;
}

// Cores for a quota and a period in microseconds, rounded up; 0 for no quota.
std::int32_t CoresOf(std::int64_t quota, std::int64_t period) {
  // Catches v1's -1 and keeps a zero period out of the division below.
  if (quota <= 0 || period <= 0) return 0;
  // 150000 over 100000 gives 1 and a remainder, so 2 cores. Testing the remainder avoids a sum of
  // quota and period that could overflow.
  const std::int64_t cores = quota / period + (quota % period != 0 ? 1 : 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(cores, std::numeric_limits<std::int32_t>::max()));
}

// cgroup v2: "max 100000" or "<quota> <period>".
std::int32_t QuotaV2(const std::string& folder) {
  const std::optional<std::string> line = FirstLine(folder + "/cpu.max");
  if (!line) return 0;
  const std::vector<std::string> fields = Split(*line, ' ');
  if (fields.size() != 2 || fields[0] == "max") return 0;
  const auto quota = Integer(fields[0]), period = Integer(fields[1]);
  return quota && period ? CoresOf(*quota, *period) : 0;
}

// cgroup v1: cpu.cfs_quota_us (-1 without a quota) over cpu.cfs_period_us.
std::int32_t QuotaV1(const std::string& folder) {
  const std::optional<std::string> quotaLine = FirstLine(folder + "/cpu.cfs_quota_us");
  const std::optional<std::string> periodLine = FirstLine(folder + "/cpu.cfs_period_us");
  if (!quotaLine || !periodLine) return 0;
  const auto quota = Integer(*quotaLine), period = Integer(*periodLine);
  return quota && period ? CoresOf(*quota, *period) : 0;
}

// The least quota from the cgroup's folder up to the mount point; 0 where no level has one.
template <class TQuota>
std::int32_t LeastQuota(const std::string& mountPoint, const std::string& mountRoot, const std::string& cgroup,
                        TQuota quotaOf) {
  // Inside a cgroup namespace or a container, the mount shows a part of the hierarchy whose
  // root is mountRoot; the process's path starts with it.
  std::string relative = cgroup;
  // With mountRoot "/box" and cgroup "/box/job", "/job" is left to append to the mount point.
  if (mountRoot != "/" && relative.compare(0, mountRoot.size(), mountRoot) == 0) relative.erase(0, mountRoot.size());
  std::int32_t least = 0;
  for (;;) {
    const std::int32_t cores = quotaOf(mountPoint + relative);
    // A level without a quota gives 0, which must not win as the minimum.
    if (cores > 0 && (least == 0 || cores < least)) least = cores;
    // "/a/b" is followed by "/a" and then by the empty path, the mount point itself, where the
    // loop ends.
    const std::size_t slash = relative.find_last_of('/');
    if (relative.empty() || slash == std::string::npos) return least;
    relative.erase(slash);
  }
}

struct TMount {
  std::string Root, Point, Type;
  std::vector<std::string> Options;
};

std::vector<TMount> CgroupMounts(const std::string& mountInfo) {
  std::vector<TMount> mounts;
  std::ifstream file(mountInfo);
  std::string line;
  while (std::getline(file, line)) {
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    const std::vector<std::string> before = Split(std::string_view(line).substr(0, dash), ' ');
    const std::vector<std::string> after = Split(std::string_view(line).substr(dash + 3), ' ');
    if (before.size() < 5 || after.size() < 3) continue;
    if (after[0] != "cgroup" && after[0] != "cgroup2") continue;
    // Unescaping comes after the split, or a decoded space would cut a path in two.
    mounts.push_back({Unescaped(before[3]), Unescaped(before[4]), after[0], Split(after[2], ',')});
  }
  return mounts;
}

} // namespace

std::int32_t CgroupQuotaCores(const std::string& mountInfo, const std::string& cgroups) {
  const std::vector<TMount> mounts = CgroupMounts(mountInfo);
  std::ifstream file(cgroups);
  std::string line;
  std::int32_t least = 0;
  auto take = [&least](std::int32_t cores) {
    if (cores > 0 && (least == 0 || cores < least)) least = cores;
  };
  while (std::getline(file, line)) {
    // hierarchy-id:controllers:path; v2's line is "0::path".
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::vector<std::string> controllers = Split(std::string_view(line).substr(first + 1, second - first - 1), ',');
    // Everything after the second colon belongs to the path, further colons included.
    const std::string path = line.substr(second + 1);
    const bool unified = line.compare(0, first, "0") == 0 && controllers.size() == 1 && controllers[0].empty();
    // Whole names are compared: "cpu,cpuacct" matches, "cpuset" does not.
    const bool cpu = std::find(controllers.begin(), controllers.end(), "cpu") != controllers.end();
    for (const TMount& mount : mounts) {
      if (unified && mount.Type == "cgroup2") {
        take(LeastQuota(mount.Point, mount.Root, path, QuotaV2));
      } else if (cpu && mount.Type == "cgroup" &&
                 std::find(mount.Options.begin(), mount.Options.end(), "cpu") != mount.Options.end()) {
        take(LeastQuota(mount.Point, mount.Root, path, QuotaV1));
      }
    }
  }
  return least;
}
