#include "sums/SqrtPreCheck.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sums/ParallelHeights.h"
#include "sums/PartitionEnds.h"
#include "sums/PointScan.h"
#include "expression/ExprEngine.h"
#include "platform/AsciiCase.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

namespace {

// Below this an argument counts as negative; rounding noise near 0 must not warn.
constexpr long double NegativeTolerance = -1e-8L;

// Position of the first "sqrt" in text, letters A to Z compared as lower case.
std::size_t FindSqrt(const std::string& text) { return AsciiLowerCase(text).find("sqrt"); }

// Position in remainder, the text after "sqrt(", of the ")" that closes that bracket, the
// brackets opened inside counted; npos when it is never closed.
std::size_t ClosingBracket(const std::string& remainder) {
  std::size_t depth = 1;
  for (std::size_t i = 0; i < remainder.size(); ++i) {
    if (remainder[i] == '(')
      ++depth;
    else if (remainder[i] == ')' && --depth == 0)
      return i;
  }
  return std::string::npos;
}

// Tests the argument that engine holds at x_0 = a, x_1, ..., x_n in this order until one lies
// below the tolerance: the warning then, and false for "Abbrechen". The scan skips the points
// whose value, rounded to a double, lies above the tolerance rounded to a double; every other
// point is evaluated here, in order, and an error of its evaluation ends the pass.
// Why this finds the literal loop's first point: docs/exactness.md, "Square-root scan".
bool ArgumentPasses(TExprEngine& engine, TTaskState& task, TDialogs& dialogs, const TPreCheckProgress& progress,
                    std::int32_t threads) {
  const std::int64_t n = task.PartCount;
  if (n < 0) return true;  // no partition, no points
  const long double width =
      n > 0 ? (static_cast<long double>(task.IntervalB) - task.IntervalA) / static_cast<long double>(n) : 0;
  // The points are the partition's ends, accumulated as the bars' ends are.
  TPartitionEnds walk(task.IntervalA, width);
  std::optional<TPointScan> scan;
  if (engine.Program())
    scan.emplace(engine.Program(), static_cast<double>(NegativeTolerance), threads > 0 ? threads : DefaultHeightThreads());
  for (std::int64_t k = 0; k <= n; ++k) {
    // Without a program the evaluation at a fails at once with the component's own error.
    if (scan) {
      k = scan->FirstNotClear(walk, k, n, progress);
      if (k == TPointScan::Cancelled) return false;
      if (k > n) {
        task.XValue = walk.Current();  // the last point tested, x_n
        return true;
      }
    }
    task.XValue = walk.Current();
    const long double value = engine.Evaluate(std::span<const long double>(&task.XValue, 1));
    // "OK": one warning per square root is enough.
    if (value < NegativeTolerance) return dialogs.ConfirmWarning(SqrtNegativeText + FloatToStr(value));
    walk.Next();
  }
  return true;
}

} // namespace

bool SqrtPreCheck(TExprEngine& engine, TTaskState& task, TDialogs& dialogs, const TPreCheckProgress& progress,
                  std::int32_t threads) {
  std::string text = task.Term;
  std::size_t position = FindSqrt(text);
  while (position != std::string::npos) {
    const std::size_t open = position + 4;
    if (open >= text.size() || text[open] != '(') {
      dialogs.ShowError(SqrtNoBracketText);
      return false;
    }
    std::string remainder = text.substr(open + 1);
    const std::size_t close = ClosingBracket(remainder);
    if (close == std::string::npos) {
      dialogs.ShowError(SqrtNoClosingBracketText);
      return false;
    }
    engine.SetFormula(remainder.substr(0, close));
    if (!ArgumentPasses(engine, task, dialogs, progress, threads)) return false;

    // Roots inside the argument just tested are found and tested at their own place.
    text = remainder;
    position = FindSqrt(text);
  }
  return true;
}
