/*
 * Sends each message through Write, which drops a text already written and flushes at once; errors
 * and plain messages also mark the run as failed, even when repeated, but warnings do not.
 */
#include "app/ConsoleDialogs.h"

#include <ostream>

void TConsoleDialogs::Write(const std::string& text) {
  if (!Written.insert(text).second) return;
  Out << ShownText(text) << '\n';
  Out.flush();
}

void TConsoleDialogs::ShowMessage(const std::string& text) {
  Write(text);
  FFailed = true;
}

void TConsoleDialogs::ShowError(const std::string& text) {
  Write(text);
  FFailed = true;
}

bool TConsoleDialogs::ConfirmWarning(const std::string& text) {
  Write(text);
  return true;
}

void TConsoleDialogs::ShowGeneralError(const std::string& message) {
  Write(GeneralErrorText(message));
  FFailed = true;
}
