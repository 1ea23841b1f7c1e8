/*
 * Puts dialogs into a list, or turns them into test failures, without opening a window. The
 * recording overrides all go through Record, which stores the entry before running the hook, so
 * dialogs opened by the hook follow in opening order.
 */
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

void TFakeDialogs::Record(TDialogKind kind, const char* caption, const std::string& text) {
  Shown.push_back({kind, caption, text});
  if (WhileOpen) {
    // Calling the copy keeps the running callable alive when WhileOpen is reassigned.
    auto hook = WhileOpen; // the hook may replace itself
    hook();
  }
}

void TFakeDialogs::ShowMessage(const std::string& text) { Record(TDialogKind::Message, ApplicationTitle, text); }

void TFakeDialogs::ShowError(const std::string& text) { Record(TDialogKind::Error, ErrorCaption, text); }

bool TFakeDialogs::ConfirmWarning(const std::string& text) {
  Record(TDialogKind::Warning, WarningCaption, text);
  // Read only after the hook has run: with false, true queued, a warning the hook raises gets
  // false and this one true.
  if (WarningAnswers.empty()) return true;
  bool answer = WarningAnswers.front();
  WarningAnswers.pop_front();
  return answer;
}

void TFakeDialogs::ShowGeneralError(const std::string& message) {
  Record(TDialogKind::GeneralError, ApplicationTitle, GeneralErrorText(message));
}

std::vector<std::string> TFakeDialogs::Texts(TDialogKind kind) const {
  std::vector<std::string> texts;
  for (const auto& dialog : Shown)
    if (dialog.Kind == kind) texts.push_back(dialog.Text);
  return texts;
}

void TUnexpectedDialogs::ShowMessage(const std::string& text) { ADD_FAILURE() << "unexpected message: " << text; }

void TUnexpectedDialogs::ShowError(const std::string& text) { ADD_FAILURE() << "unexpected error dialog: " << text; }

bool TUnexpectedDialogs::ConfirmWarning(const std::string& text) {
  // Non-fatal, so the caller carries on with the answer below.
  ADD_FAILURE() << "unexpected warning: " << text;
  return true;
}

void TUnexpectedDialogs::ShowGeneralError(const std::string& message) {
  ADD_FAILURE() << "unexpected general error report: " << message;
}
