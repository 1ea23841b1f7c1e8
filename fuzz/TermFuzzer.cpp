// Fuzz target: a term through the expression component and its evaluation.
//
// Input: ten bytes of a raw 80-bit value x (zero-padded when shorter), then the term text.
// Checked: a failed parse shows exactly one message, "Fehler im Funktionsterm.", a good one
// none; Evaluate after a failed parse fails with the no-term error; at every hostile x and
// at the raw one, Evaluate and TryEvaluate agree (the same bits, or the same fault), and the
// fast path, whenever it vouches for a value, has the bits of the checked path; a block of
// those x rounded to doubles gives, point for point, what TryEvaluate gives at each of them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "expression/ExprTexts.h"
#include "platform/Dialogs.h"

namespace {

// The seams of the component, in one place: the dialogs it reports through and the two
// evaluation paths of a compiled term.
class TRecordingDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string& text) override {
    ++Messages;
    LastMessage = text;
  }
  void ShowError(const std::string&) override { ++Others; }
  bool ConfirmWarning(const std::string&) override {
    ++Others;
    return false;
  }
  void ShowGeneralError(const std::string&) override { ++Others; }
  int Messages = 0;
  int Others = 0;
  std::string LastMessage;
};

struct TComponentUnderTest {
  TComponentUnderTest() { Engine.Variables() = {"x"}; }
  TRecordingDialogs Dialogs;
  TExprEngine Engine{Dialogs};
};

struct TPathsOutcome {
  bool Vouched = false;
  long double Fast = 0;
  bool CheckedOk = false;
  long double Checked = 0;
  TFaultKind Fault = TFaultKind::InvalidOp;
};

TPathsOutcome RunBothPaths(const TExprNode& tree, long double x) {
  const TExprProgram program(tree);
  std::vector<long double> scratch(program.ScratchSize() + 1);
  TPathsOutcome outcome;
  outcome.Fast = program.RunFast({&x, 1}, outcome.Vouched, scratch.data());
  TEvalFault fault;
  outcome.CheckedOk = program.RunChecked({&x, 1}, outcome.Checked, fault, scratch.data());
  outcome.Fault = fault.Kind;
  return outcome;
}

long double FromBits(const std::uint8_t* bytes) {
  long double value = 0;
  std::memcpy(&value, bytes, 10);
  return value;
}

long double Pow2(int exponent) {
  long double value = 1;
  for (int i = 0; i < exponent; ++i) value *= 2;
  return value;
}

std::string KindText(TFaultKind kind) { return std::to_string(static_cast<int>(kind)); }

void CheckEvaluation(const TExprEngine& engine, const std::string& term, long double x) {
  const std::string where = Escaped(term) + " at x = " + BitsText(x);
  long double tried = 0;
  TFaultKind triedKind = TFaultKind::InvalidOp;
  const bool triedOk = engine.TryEvaluate({&x, 1}, tried, triedKind);

  bool evaluatedOk = true;
  long double evaluated = 0;
  TFaultKind evaluatedKind = TFaultKind::InvalidOp;
  try {
    evaluated = engine.Evaluate({&x, 1});
  } catch (const EEvalError& error) {
    evaluatedOk = false;
    evaluatedKind = error.Kind;
    FUZZ_CHECK(error.what()[0] != '\0', "empty message of an evaluation error, " + where);
  }
  FUZZ_CHECK(triedOk == evaluatedOk, "TryEvaluate " + std::to_string(triedOk) + ", Evaluate " +
                                         std::to_string(evaluatedOk) + ", " + where);
  if (triedOk)
    FUZZ_CHECK(SameBits(tried, evaluated), "TryEvaluate " + BitsText(tried) + ", Evaluate " + BitsText(evaluated) + ", " + where);
  else
    FUZZ_CHECK(triedKind == evaluatedKind, "fault kinds " + KindText(triedKind) + " and " + KindText(evaluatedKind) + ", " + where);

  if (!engine.Tree()) {
    FUZZ_CHECK(!triedOk && triedKind == TFaultKind::NoTerm, "no tree but kind " + KindText(triedKind) + ", " + where);
    return;
  }
  const TPathsOutcome paths = RunBothPaths(*engine.Tree(), x);
  if (paths.Vouched) {
    FUZZ_CHECK(paths.CheckedOk, "fast path vouched for " + BitsText(paths.Fast) + ", checked path faulted with kind " +
                                    KindText(paths.Fault) + ", " + where);
    FUZZ_CHECK(SameBits(paths.Fast, paths.Checked),
               "fast " + BitsText(paths.Fast) + ", checked " + BitsText(paths.Checked) + ", " + where);
  }
  FUZZ_CHECK(paths.CheckedOk == triedOk, "checked path and TryEvaluate disagree, " + where);
  if (paths.CheckedOk)
    FUZZ_CHECK(SameBits(paths.Checked, tried), "checked " + BitsText(paths.Checked) + ", TryEvaluate " + BitsText(tried) + ", " + where);
  else
    FUZZ_CHECK(paths.Fault == triedKind, "checked kind " + KindText(paths.Fault) + ", TryEvaluate kind " + KindText(triedKind) + ", " + where);
}

// The block runner (machine code for arithmetic terms) against TryEvaluate, point by point.
void CheckBlock(const TExprEngine& engine, const std::string& term, std::span<const long double> xs) {
  if (!engine.Tree()) return;
  const TExprProgram program(*engine.Tree());
  TBlockScratch scratch(program);
  std::vector<double> points;
  for (const long double x : xs) points.push_back(static_cast<double>(x));
  std::vector<double> values(points.size());
  bool definedFlags[TBlockScratch::BlockSize];
  program.EvaluateBlock(points.data(), points.size(), values.data(), definedFlags, scratch);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double x = points[i];
    long double result = 0;
    TFaultKind kind;
    const bool ok = engine.TryEvaluate({&x, 1}, result, kind) && std::isfinite(static_cast<double>(result));
    const std::string where = Escaped(term) + " in a block at x = " + BitsText(x);
    FUZZ_CHECK(definedFlags[i] == ok, "block defined " + std::to_string(definedFlags[i]) + ", " + where);
    if (ok) {
      const double expected = static_cast<double>(result);
      FUZZ_CHECK(std::memcmp(&values[i], &expected, sizeof(double)) == 0,
                 "block " + BitsText(values[i]) + ", TryEvaluate " + BitsText(expected) + ", " + where);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t raw[10] = {};
  std::memcpy(raw, data, size < 10 ? size : 10);
  const std::string term = size > 10 ? std::string(reinterpret_cast<const char*>(data) + 10, size - 10) : std::string();

  TComponentUnderTest component;
  TExprEngine& engine = component.Engine;
  // Twice: every setting parses again, and a failing one reports again.
  for (int round = 0; round < 2; ++round) {
    component.Dialogs.Messages = 0;
    engine.SetFormula(term);
    const bool parsed = engine.Tree() != nullptr;
    FUZZ_CHECK(component.Dialogs.Others == 0, "the component showed a dialog other than its message for " + Escaped(term));
    FUZZ_CHECK(component.Dialogs.Messages == (parsed ? 0 : 1),
               std::to_string(component.Dialogs.Messages) + " messages for " + Escaped(term) +
                   (parsed ? ", which parsed" : ", which failed"));
    if (!parsed) FUZZ_CHECK(component.Dialogs.LastMessage == TermErrorText, "message " + Escaped(component.Dialogs.LastMessage));
    if (engine.Error()) FUZZ_CHECK(!parsed, "a syntax error was recorded but a tree installed for " + Escaped(term));
  }

  using Limits = std::numeric_limits<long double>;
  const long double two63 = Pow2(63);
  const long double HostileX[] = {
      0.0L, -0.0L,
      Limits::denorm_min(), -Limits::denorm_min(), Limits::min() / 3, -Limits::min() / 3,
      Limits::max(), -Limits::max(),
      two63, -two63, 1e19L, 710, -11357,
      FromBits(raw),
  };
  for (const long double x : HostileX) CheckEvaluation(engine, term, x);
  CheckBlock(engine, term, HostileX);

  // After a failed parse the component holds no term: the no-term error, never a stale tree.
  if (!engine.Tree()) {
    long double x = 1;
    bool threwNoTerm = false;
    try {
      engine.Evaluate({&x, 1});
    } catch (const EEvalError& error) {
      threwNoTerm = error.Kind == TFaultKind::NoTerm;
    }
    FUZZ_CHECK(threwNoTerm, "Evaluate after the failed parse of " + Escaped(term) + " gave no no-term error");
  }
  return 0;
}
