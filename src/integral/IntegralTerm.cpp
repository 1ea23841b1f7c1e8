#include "integral/IntegralTerm.h"

#include <cmath>
#include <span>

#include "sums/TermProgram.h"
#include "expression/ExprProgram.h"

TIntegralTerm::TIntegralTerm(const TExprNode& tree)
    : FProgram(std::make_unique<const TExprProgram>(tree)), FEnclosure(tree) {}

TIntegralTerm::~TIntegralTerm() = default;

std::unique_ptr<const TIntegralTerm> ParseIntegralTerm(const std::string& term) {
  const TTermProgram parsed(term);
  if (!parsed.Tree()) return nullptr;
  return std::make_unique<const TIntegralTerm>(*parsed.Tree());
}

TTermPoints::TTermPoints(const TIntegralTerm& term, const std::atomic<bool>* cancel, std::int64_t budget)
    : FTerm(term), FCancel(cancel), FBudget(budget), FScratch(term.Program().ScratchSize()) {}

void TTermPoints::Spend() {
  if (FCancel && FCancel->load(std::memory_order_relaxed)) throw EIntegralCancelled{};
  if (--FBudget < 0) throw EIntegralExhausted{};
}

bool TTermPoints::Value(long double x, long double& value) {
  Spend();
  TEvalFault fault;
  if (!FTerm.Program().Evaluate(std::span<const long double>(&x, 1), value, fault, FScratch.data())) return false;
  // Rounding to a double overflows exactly when the rounded value is infinite.
  return std::isfinite(static_cast<double>(value));
}

long double TTermPoints::Error(long double x, long double value) {
  const TEnclosure point = Enclose(x, x);
  // The evaluator's value and the exact one both lie in the enclosure.
  return std::fmax(point.Values.Hi - value, value - point.Values.Lo);
}

TEnclosure TTermPoints::Enclose(long double lo, long double hi, std::int32_t watch) {
  Spend();
  return FTerm.Enclosure().Enclose(lo, hi, FStack, watch);
}

bool TTermPoints::Taylor(long double lo, long double hi, TTaylorSeries& series) {
  Spend();
  return TaylorEnclosure(FTerm.Enclosure(), lo, hi, FSeries, series);
}
