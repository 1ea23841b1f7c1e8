// Fuzz target: the table of the window "Konvergenz" against the single sums.
//
// Input, as lines: the term (decimal-point form); a; b (read by TryStrToFloat, defaults 0
// and 2); the largest n (TryStrToInt, default 64, taken into 2 to 512). Checked: no crash, no
// sanitizer report; the rows are those of ConvergencePartCounts, and each row's four sums,
// computed on two threads, are bit for bit the single sums of that n computed on one thread,
// the random sum from a fresh generator; the difference is upper minus lower.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "convergence/ConvergenceTable.h"
#include "platform/FloatEnvironment.h"
#include "sums/PartitionSum.h"
#include "sums/TermProgram.h"

namespace {

constexpr std::int32_t MaxLargest = 512;

bool SameSum(const TPartitionSum& a, const TPartitionSum& b) {
  return a.Outcome == b.Outcome && std::memcmp(&a.SumTotal, &b.SumTotal, sizeof a.SumTotal) == 0 &&
         SameBits(a.Value, b.Value);
}

std::string SumText(const TPartitionSum& sum) {
  return "outcome " + std::to_string(static_cast<int>(sum.Outcome)) + " total " + std::to_string(sum.SumTotal) +
         " value " + BitsText(sum.Value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = SplitLines(data, size);
  TConvergenceTask task;
  task.Term = LineAt(lines, 0);
  task.A = FloatLine(lines, 1, 0);
  task.B = FloatLine(lines, 2, 2);
  const std::int32_t largest = IntLine(lines, 3, 64);
  task.Largest = 2 + (largest < 0 ? -(largest % (MaxLargest - 1)) : largest % (MaxLargest - 1));
  task.Integral = std::nullopt;
  EnsureFloatEnvironment();
  const std::string where = Escaped(task.Term) + " on [" + std::to_string(task.A) + "; " + std::to_string(task.B) +
                            "] up to n = " + std::to_string(task.Largest);

  const TConvergenceTable table = ComputeConvergenceTable(task, {}, nullptr, 2);
  const auto partCounts = ConvergencePartCounts(task.Largest);
  FUZZ_CHECK(!table.Cancelled && table.Rows.size() == partCounts.size(), "rows " + std::to_string(table.Rows.size()) + ", " + where);
  const TTermProgram program(task.Term);
  for (std::size_t i = 0; i < table.Rows.size(); ++i) {
    const TConvergenceRow& row = table.Rows[i];
    FUZZ_CHECK(row.PartCount == partCounts[i], "row " + std::to_string(i) + " has n = " + std::to_string(row.PartCount) + ", " + where);
    for (const TSumKind kind : SumKinds) {
      TRandomGenerator fresh;
      const TPartitionSum single =
          ComputePartitionSum({program.Program(), task.A, task.B, row.PartCount, kind}, fresh, nullptr, 1);
      FUZZ_CHECK(SameSum(row.Sum(kind), single), "kind " + std::to_string(kind) + " at n = " + std::to_string(row.PartCount) +
                                                     ": table " + SumText(row.Sum(kind)) + ", single " + SumText(single) + ", " + where);
    }
    const bool bothValues = row.Sum(skUpper).Outcome == TSumOutcome::Value && row.Sum(skLower).Outcome == TSumOutcome::Value;
    FUZZ_CHECK(row.Difference.has_value() == bothValues, "difference present without both sums, " + where);
    if (bothValues)
      FUZZ_CHECK(SameBits(*row.Difference, row.Sum(skUpper).Value - row.Sum(skLower).Value), "difference, " + where);
  }
  return 0;
}
