/*
 * Compiles a parsed term once and then answers for its values, enclosures and derivatives at a
 * metered price. The constructor builds the program and its enclosure and sorts the literals by
 * exactness, which LiteralRange consults later. TTermPoints evaluates through them, with its own
 * scratch memory and one budget. Its evaluating methods pay through Spend, which throws on
 * cancellation or exhaustion, so callers must expect either to end the computation midway.
 */
#include "integral/IntegralTerm.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "expression/NumberLiteral.h"
#include "integral/TypedBound.h"
#include "sums/TermProgram.h"
#include "expression/ExprProgram.h"

// FEnclosure is built from *FProgram, so FProgram must stay declared before it in the class.
TIntegralTerm::TIntegralTerm(const TExprNode& tree)
    : FProgram(std::make_unique<const TExprProgram>(tree)), FEnclosure(*FProgram) {
  // Without recursion: any tree that parses may be this deep.
  std::vector<const TExprNode*> open{&tree};
  while (!open.empty()) {
    const TExprNode* node = open.back();
    open.pop_back();
    if (node->Kind == tkNumber) {
      long double value;
      // A literal refused here enters neither list, so LiteralRange falls back to ConstantRange
      // for its value.
      if (LiteralToValue(node->Text, value)) {
        const TTypedBound read = TypedBound(node->Text, static_cast<double>(value));
        (read.Typed == value && read.Residue == 0 ? FExactLiterals : FInexactLiterals).push_back(std::fabs(value));
      }
    }
    if (node->Left) open.push_back(node->Left.get());
    if (node->Right) open.push_back(node->Right.get());
  }
}

TRange TIntegralTerm::LiteralRange(long double value) const {
  const long double magnitude = std::fabs(value);
  const auto holds = [magnitude](const std::vector<long double>& values) {
    return std::find(values.begin(), values.end(), magnitude) != values.end();
  };
  // Two literals may read to the same 80-bit value with only one of them exact; the magnitude then
  // stands in both lists and the wider range must be taken.
  if (holds(FExactLiterals) && !holds(FInexactLiterals)) return {value, value};
  return ConstantRange(value);
}

// Defined here because the header only declares TExprProgram, and unique_ptr needs the complete
// type to delete it.
TIntegralTerm::~TIntegralTerm() = default;

std::unique_ptr<const TIntegralTerm> ParseIntegralTerm(const std::string& term) {
  const TTermProgram parsed(term);
  if (!parsed.Tree()) return nullptr;
  return std::make_unique<const TIntegralTerm>(*parsed.Tree());
}

namespace {

constexpr int TaylorCost = 16;
// The values and the first derivatives cost about as much as two enclosures.
constexpr int SlopeCost = 2;
// The values and first derivatives at a point with the second coefficient over a range.
constexpr int SecondCost = 5;

} // namespace

// The term is held by reference and must outlive this object.
TTermPoints::TTermPoints(const TIntegralTerm& term, const std::atomic<bool>* cancel, std::int64_t budget)
    : FTerm(term), FCancel(cancel), FBudget(budget), FStart(budget), FScratch(term.Program().ScratchSize()) {}

void TTermPoints::Spend() {
  if (FCancel && FCancel->load(std::memory_order_relaxed)) throw EIntegralCancelled{};
  // A budget of 3 lets three calls through and the fourth throws.
  if (--FBudget < 0) throw EIntegralExhausted{};
}

bool TTermPoints::Value(long double x, long double& value) {
  Spend();
  TEvalFault fault;
  return FTerm.Program().Evaluate(std::span<const long double>(&x, 1), value, fault, FScratch.data()) &&
         std::isfinite(value);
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

TEnclosure TTermPoints::EncloseExact(long double lo, long double hi) {
  Spend();
  return FTerm.Enclosure().Enclose(lo, hi, FStack, -1, true);
}

TRange TTermPoints::Centered(long double lo, long double hi, TRange values, TRange slope) {
  using namespace Interval;
  TNotes s;
  const long double middle = lo + (hi - lo) / 2;
  // Each end is subtracted with outward rounding, so the offsets hold x - m for all x of the part,
  // also where the middle itself was rounded.
  const TRange offsets{Sub({lo, lo}, {middle, middle}, s).Lo, Sub({hi, hi}, {middle, middle}, s).Hi};
  const TRange centered = Add(Enclose(middle, middle).Values, Mul(slope, offsets, s), s);
  if (!IsFinite(centered.Lo) || !IsFinite(centered.Hi)) return values;
  // Both ranges enclose the term, so their intersection does too: slope [0; 4] over [1; 3] with
  // f(2) = 1 gives [-3; 5], which cuts values of [-6; 4] to [-3; 4].
  return {std::max(values.Lo, centered.Lo), std::min(values.Hi, centered.Hi)};
}

TRange TTermPoints::CenteredSecond(long double lo, long double hi, TRange values) {
  using namespace Interval;
  // Two short series and the enclosure of the middle below.
  for (int i = 0; i < SecondCost; ++i) Spend();
  const long double middle = lo + (hi - lo) / 2;
  TTaylorSeries atMiddle, over;
  if (!TaylorEnclosure(FTerm.Enclosure(), middle, middle, FSeries, atMiddle, 1) ||
      !TaylorEnclosure(FTerm.Enclosure(), lo, hi, FSeries, over, 2))
    return values;
  TNotes s;
  const TRange offsets{Sub({lo, lo}, {middle, middle}, s).Lo, Sub({hi, hi}, {middle, middle}, s).Hi};
  // The point's own enclosure is tighter than the series' first coefficient there.
  const TRange linear = Add(Enclose(middle, middle).Values, Mul(atMiddle[1], offsets, s), s);
  // over[2] is already f''/2, so no halving follows. Square keeps the offsets [-1; 1] at [0; 1],
  // where a plain product would give [-1; 1] and lose the sign.
  const TRange centered = Add(linear, Mul(over[2], Square(offsets, s), s), s);
  if (!IsFinite(centered.Lo) || !IsFinite(centered.Hi)) return values;
  return {std::max(values.Lo, centered.Lo), std::min(values.Hi, centered.Hi)};
}

bool TTermPoints::Taylor(long double lo, long double hi, TTaylorSeries& series, int order) {
  // The series costs about as much as this many enclosures, the convolutions growing with
  // the square of the order.
  const int cost = TaylorCost * order * order / (TaylorOrder * TaylorOrder);
  for (int i = 0; i < cost; ++i) Spend();
  return TaylorEnclosure(FTerm.Enclosure(), lo, hi, FSeries, series, order);
}

// On failure slope is left untouched.
bool TTermPoints::Slope(long double lo, long double hi, TRange& slope) {
  for (int i = 0; i < SlopeCost; ++i) Spend();
  TTaylorSeries series;
  if (!TaylorEnclosure(FTerm.Enclosure(), lo, hi, FSeries, series, 1)) return false;
  slope = series[1];
  return true;
}
