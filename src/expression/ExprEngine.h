#pragma once
// TExprEngine: the component that holds the program's function term. Writing Formula
// parses the text into a tree of TExprNode records; Evaluate computes it in 80 bits.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "expression/ExprNode.h"
#include "platform/FloatFault.h"

class TDialogs;
class TExprProgram; // the tree compiled to a flat instruction list for fast evaluation

class TExprEngine {
public:
  // A new component: Formula "0" with its tree, empty Variables, no error. A refused term
  // is reported through dialogs, which must outlive the component.
  explicit TExprEngine(TDialogs& dialogs);
  ~TExprEngine();
  TExprEngine(const TExprEngine&) = delete;
  TExprEngine& operator=(const TExprEngine&) = delete;

  // The text last given to SetFormula, lower-cased.
  const std::string& Formula() const { return FFormula; }
  // Stores and parses a new term. On failure shows "Fehler im Funktionsterm." once in the
  // plain message box and leaves no tree.
  void SetFormula(const std::string& value);
  // As SetFormula, but a failed parse shows nothing; true when a tree was installed.
  bool SetFormulaQuietly(const std::string& value);

  // The variable names; a name's position is its index into Evaluate's value list.
  // Changing the list directly does not parse again.
  std::vector<std::string>& Variables() { return FVariables; }
  // Replaces the names and parses Formula again (with the message on failure).
  void SetVariables(const std::vector<std::string>& list);

  // Value of the term for the given variable values; throws EEvalError on any fault and
  // when no tree is held.
  long double Evaluate(std::span<const long double> values) const;
  // As Evaluate without throwing: false on any fault (result untouched, kind set).
  // Inline, so that the value of the common case reaches the caller in a register.
  bool TryEvaluate(std::span<const long double> values, long double& result, TFaultKind& kind) const noexcept {
    bool vouched = false;
    const long double value = EvaluateFast(values, vouched);
    if (vouched) {
      result = value;
      return true;
    }
    return TryEvaluateChecked(values, result, kind);
  }

  // The compiled term, or nullptr after a failed parse. Whoever copies it shares it: the
  // next parse drops only the component's share, so a copy stays valid as long as it is held.
  const std::shared_ptr<const TExprProgram>& Program() const { return FProgram; }

  // The parsed tree, or nullptr after a failed parse.
  const TExprNode* Tree() const { return FTree.get(); }
  // True when a syntax error was recorded by the last parse.
  bool Error() const { return FError; }

private:
  // The value when the fast path can vouch for it (vouched true), else anything.
  long double EvaluateFast(std::span<const long double> values, bool& vouched) const noexcept;
  // The checked evaluation, which decides every case the fast path leaves open.
  bool TryEvaluateChecked(std::span<const long double> values, long double& result, TFaultKind& kind) const noexcept;

  // The scan state and bracket depth of a parse live in the parser of that one parse
  // (Parser.h), so a SetFormula nested in the message box of another finds them free.
  TDialogs& FDialogs;
  bool FError = false;
  std::string FFormula;
  TExprTree FTree;
  std::vector<std::string> FVariables;
  std::shared_ptr<const TExprProgram> FProgram; // FTree compiled for evaluation; present with FTree
};
