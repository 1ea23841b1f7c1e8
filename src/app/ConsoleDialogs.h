#pragma once
// The dialog seam for a run without a window: every message goes to a text stream (standard
// error), warnings are answered "OK", and whether an error was shown is remembered. A run is
// one user action, so each distinct text is written once: a malformed term, which the pass
// hands to the component twice, is reported once.

#include <iosfwd>
#include <set>
#include <string>

#include "platform/Dialogs.h"

class TConsoleDialogs final : public TDialogs {
public:
  // Writes to out, which must outlive this object.
  explicit TConsoleDialogs(std::ostream& out) : Out(out) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // Writes the question and answers it "OK".
  bool ConfirmWarning(const std::string& text) override;
  void ShowGeneralError(const std::string& message) override;

  // True once a message, an error or a general error report was shown: the run failed.
  bool Failed() const { return FFailed; }

private:
  void Write(const std::string& text);
  std::ostream& Out;
  bool FFailed = false;
  std::set<std::string> Written;
};
