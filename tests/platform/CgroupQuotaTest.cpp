// The cores a cgroup's CPU quota grants, read from a mount table and a cgroup list that point
// into a folder the test makes: v2's cpu.max and v1's cfs files, the most restrictive level of
// the hierarchy, containers whose mount shows only their part of it, and files that say nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/CgroupQuota.h"

namespace {

namespace fs = std::filesystem;

class CgroupQuotaTest : public ::testing::Test {
protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("cgroup-quota-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root);
  }
  void TearDown() override { fs::remove_all(Root); }

  void Write(const std::string& relative, const std::string& text) {
    const fs::path path = Root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // The quota for a mount table line per (type, mount root, folder below Root, super options)
  // and the given cgroup list.
  std::int32_t Quota(const std::vector<std::vector<std::string>>& mounts, const std::string& cgroups) {
    std::string table;
    int id = 30;
    for (const auto& m : mounts) {
      table += std::to_string(id) + " 27 0:" + std::to_string(id) + " " + m[1] + " " + (Root / m[2]).string() +
               " rw,relatime - " + m[0] + " " + m[0] + " " + m[3] + "\n";
      ++id;
    }
    Write("mountinfo", table);
    Write("cgroup", cgroups);
    return CgroupQuotaCores((Root / "mountinfo").string(), (Root / "cgroup").string());
  }

  fs::path Root;
};

TEST_F(CgroupQuotaTest, VersionTwoGrantsTheQuotaOverThePeriodRoundedUp) {
  const struct {
    const char* CpuMax;
    std::int32_t Cores;
  } Cases[] = {
      {"200000 100000\n", 2},
      {"150000 100000\n", 2},  // one and a half cores: both are used in part
      {"50000 100000\n", 1},
      {"max 100000\n", 0},     // no quota
      {"garbage\n", 0},
      {"-5 100000\n", 0},
  };
  for (const auto& c : Cases) {
    Write("unified/app/cpu.max", c.CpuMax);
    EXPECT_EQ(Quota({{"cgroup2", "/", "unified", "rw"}}, "0::/app\n"), c.Cores) << c.CpuMax;
  }
}

TEST_F(CgroupQuotaTest, TheMostRestrictiveLevelUpToTheRootDecides) {
  Write("unified/cpu.max", "max 100000\n");
  Write("unified/user/cpu.max", "300000 100000\n");
  Write("unified/user/session/cpu.max", "max 100000\n");
  Write("unified/user/session/app/cpu.max", "800000 100000\n");
  EXPECT_EQ(Quota({{"cgroup2", "/", "unified", "rw"}}, "0::/user/session/app\n"), 3);
  // A folder the mount does not show (another cgroup namespace): its parents still count.
  EXPECT_EQ(Quota({{"cgroup2", "/", "unified", "rw"}}, "0::/user/gone\n"), 3);
}

TEST_F(CgroupQuotaTest, AContainerSeesItsOwnPartOfTheHierarchy) {
  // The mount's root is the container's cgroup, which the process's path names in full.
  Write("unified/cpu.max", "400000 100000\n");
  EXPECT_EQ(Quota({{"cgroup2", "/docker/abc", "unified", "rw"}}, "0::/docker/abc\n"), 4);
  // With a cgroup namespace the path is "/".
  EXPECT_EQ(Quota({{"cgroup2", "/", "unified", "rw"}}, "0::/\n"), 4);
}

TEST_F(CgroupQuotaTest, VersionOneReadsTheCfsFilesOfTheCpuController) {
  Write("cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n");
  Write("cpu,cpuacct/job/cpu.cfs_period_us", "100000\n");
  Write("cpuset/job/cpu.cfs_quota_us", "100000\n");  // not the cpu controller: ignored
  Write("cpuset/job/cpu.cfs_period_us", "100000\n");
  const std::string cgroups = "4:memory:/job\n3:cpuset:/job\n2:cpu,cpuacct:/job\n0::/\n";
  EXPECT_EQ(Quota({{"cgroup", "/", "cpu,cpuacct", "rw,cpu,cpuacct"}, {"cgroup", "/", "cpuset", "rw,cpuset"}}, cgroups), 3);
  Write("cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n");  // no quota
  EXPECT_EQ(Quota({{"cgroup", "/", "cpu,cpuacct", "rw,cpu,cpuacct"}}, cgroups), 0);
}

TEST_F(CgroupQuotaTest, WithoutCgroupFilesThereIsNoQuota) {
  EXPECT_EQ(Quota({}, "0::/\n"), 0);
  EXPECT_EQ(Quota({{"cgroup2", "/", "unified", "rw"}}, ""), 0);
  EXPECT_EQ(CgroupQuotaCores((Root / "missing").string(), (Root / "missing").string()), 0);
}

TEST_F(CgroupQuotaTest, EscapedSpacesInTheMountPointAreRead) {
  Write("with space/cpu.max", "100000 100000\n");
  Write("mountinfo", "30 27 0:31 / " + (Root / "with\\040space").string() + " rw - cgroup2 cgroup2 rw\n");
  Write("cgroup", "0::/\n");
  EXPECT_EQ(CgroupQuotaCores((Root / "mountinfo").string(), (Root / "cgroup").string()), 1);
}

} // namespace
