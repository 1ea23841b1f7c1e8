#pragma once
// A term compiled apart from the window's engine, for computations that run beside the
// window on a thread of their own while the window's engine may parse a new term.

#include <memory>
#include <string>

#include "expression/ExprEngine.h"
#include "platform/Dialogs.h"

class TExprProgram;

class TTermProgram {
public:
  // Parses term (decimal-point form, the variable x) without any message.
  explicit TTermProgram(const std::string& term);
  TTermProgram(const TTermProgram&) = delete;
  TTermProgram& operator=(const TTermProgram&) = delete;

  // The compiled term; nullptr when it was refused, which leaves every point undefined as in
  // the main window after "Fehler im Funktionsterm.".
  const std::shared_ptr<const TExprProgram>& Program() const { return FEngine.Program(); }
  // The parsed tree, from which a TIntegralTerm is built; nullptr when the term was refused.
  const TExprNode* Tree() const { return FEngine.Tree(); }

private:
  // A quiet parse shows no dialog; the engine still wants someone to show them.
  class TNoDialogs final : public TDialogs {
  public:
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    bool ConfirmWarning(const std::string&) override { return false; }
    void ShowGeneralError(const std::string&) override {}
  };

  TNoDialogs FDialogs;
  TExprEngine FEngine{FDialogs};
};
