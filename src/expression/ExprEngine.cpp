/*
 * Turns a term's text into a tree and a compiled program, then runs that program against the
 * caller's variable values. A parse replaces text, error flag, program and tree together, and
 * evaluation reads only the program. The fast path leaves undecided cases to the checked one,
 * which reports a fault kind; the throwing variant turns that kind into an exception.
 */
#include "expression/ExprEngine.h"

#include "expression/ExprProgram.h"
#include "expression/ExprTexts.h"
#include "expression/Parser.h"
#include "platform/AsciiCase.h"
#include "platform/Dialogs.h"

TExprEngine::TExprEngine(TDialogs& dialogs) : FDialogs(dialogs) { SetFormula("0"); }

TExprEngine::~TExprEngine() = default;

void TExprEngine::SetFormula(const std::string& value) {
  if (SetFormulaQuietly(value)) return;
  FDialogs.ShowMessage(TermErrorText);
  // While the box was open a repaint may have set another term: release whatever is held now.
  FProgram.reset();
  FTree.reset();
}

bool TExprEngine::SetFormulaQuietly(const std::string& value) {
  // Both are dropped before parsing, so a failed parse leaves no older term to evaluate.
  FProgram.reset();
  FTree.reset();
  FError = false;
  FFormula = AsciiLowerCase(value);
  TParseResult parsed = ParseFormula(FFormula, FVariables);
  FError = parsed.Error;
  if (!parsed.Tree) return false;
  // Compiled while parsed still owns the tree: if this throws, FProgram and FTree both stay null.
  FProgram = std::make_shared<const TExprProgram>(*parsed.Tree);
  FTree = std::move(parsed.Tree);
  return true;
}

void TExprEngine::SetVariables(const std::vector<std::string>& list) {
  FVariables = list;
  // The copy keeps the argument independent of FFormula, which the parse overwrites.
  SetFormula(std::string(FFormula));
}

namespace {

// Scratch of the component's entry points, which any thread may call: on the caller's stack
// for every usual term, else memory of the calling thread that grows to the largest term.
constexpr std::size_t StackScratch = 64;

// The pointer holds until a later call on the same thread asks for more and moves the buffer.
long double* ThreadScratch(std::size_t count) {
  thread_local std::vector<long double> scratch;
  if (scratch.size() < count) scratch.resize(count);
  return scratch.data();
}

} // namespace

long double TExprEngine::EvaluateFast(std::span<const long double> values, bool& vouched) const noexcept {
  if (!FProgram) {
    // Not vouching sends TryEvaluate on to the checked path, which reports NoTerm.
    vouched = false;
    return 0;
  }
  if (FProgram->ScratchSize() <= StackScratch) {
    long double scratch[StackScratch];
    return FProgram->RunFast(values, vouched, scratch);
  }
  return FProgram->RunFast(values, vouched, ThreadScratch(FProgram->ScratchSize()));
}

bool TExprEngine::TryEvaluateChecked(std::span<const long double> values, long double& result,
                                     TFaultKind& kind) const noexcept {
  if (!FProgram) {
    kind = TFaultKind::NoTerm;
    return false;
  }
  TEvalFault fault;
  long double stack[StackScratch];
  // A scratch size of 64 still fits the stack array; 65 takes the thread's buffer.
  long double* scratch = FProgram->ScratchSize() <= StackScratch ? stack : ThreadScratch(FProgram->ScratchSize());
  if (FProgram->RunChecked(values, result, fault, scratch)) return true;
  kind = fault.Kind;
  return false;
}

long double TExprEngine::Evaluate(std::span<const long double> values) const {
  if (!FProgram) throw EEvalError(TFaultKind::NoTerm, NoTermText);
  long double result = 0;
  TEvalFault fault;
  long double stack[StackScratch];
  long double* scratch = FProgram->ScratchSize() <= StackScratch ? stack : ThreadScratch(FProgram->ScratchSize());
  if (FProgram->Evaluate(values, result, fault, scratch)) return result;
  switch (fault.Kind) {
  case TFaultKind::BadLiteral: throw EEvalError(fault.Kind, BadLiteralText(std::string(fault.Literal)));
  case TFaultKind::BadVariable: throw EEvalError(fault.Kind, BadVariableText);
  // RaiseFault must not return, since no value follows the switch.
  default: RaiseFault(fault.Kind);
  }
}
