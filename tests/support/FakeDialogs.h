#pragma once
// Stand-ins for the dialog seam. TFakeDialogs records every dialog and answers warnings from
// a queue; TUnexpectedDialogs is for code that must show none: each dialog fails the test.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

enum class TDialogKind { Message, Error, Warning, GeneralError };

struct TRecordedDialog {
  TDialogKind Kind;
  std::string Caption;
  std::string Text;
  bool operator==(const TRecordedDialog&) const = default;
};

class TFakeDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool ConfirmWarning(const std::string& text) override;
  void ShowGeneralError(const std::string& message) override;

  // Answers for the next warnings, in order: true = "OK", false = "Abbrechen".
  // With the queue empty a warning is answered "OK".
  std::deque<bool> WarningAnswers;
  // Runs while a dialog is "open", as the events a nested dialog loop serves would.
  std::function<void()> WhileOpen;

  std::vector<TRecordedDialog> Shown;
  // Texts of all dialogs of one kind, in order.
  std::vector<std::string> Texts(TDialogKind kind) const;
  void Clear() { Shown.clear(); }

private:
  void Record(TDialogKind kind, const char* caption, const std::string& text);
};

class TUnexpectedDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // Fails the test and answers "OK", so the failure shows where the warning was asked.
  bool ConfirmWarning(const std::string& text) override;
  void ShowGeneralError(const std::string& message) override;
};
