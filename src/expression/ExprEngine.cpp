#include "expression/ExprEngine.h"

#include "expression/ExprProgram.h"
#include "expression/ExprTexts.h"
#include "expression/Parser.h"
#include "platform/Dialogs.h"

namespace {

// Only "A" to "Z" change; bytes from 128 up stay as they are.
std::string LowerCase(const std::string& value) {
  std::string lowered = value;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

} // namespace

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
  FProgram.reset();
  FTree.reset();
  FError = false;
  FFormula = LowerCase(value);
  TParseResult parsed = ParseFormula(FFormula, FVariables);
  FError = parsed.Error;
  if (!parsed.Tree) return false;
  FProgram = std::make_unique<TExprProgram>(*parsed.Tree);
  FTree = std::move(parsed.Tree);
  return true;
}

void TExprEngine::SetVariables(const std::vector<std::string>& list) {
  FVariables = list;
  SetFormula(std::string(FFormula));
}
