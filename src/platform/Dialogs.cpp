#include "platform/Dialogs.h"

namespace {

class TSilentDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool ConfirmWarning(const std::string&) override { return false; }
  void ShowGeneralError(const std::string&) override {}
};

TSilentDialogs SilentDialogs;
TDialogs* InstalledDialogs = nullptr;

} // namespace

TDialogs& Dialogs() { return InstalledDialogs ? *InstalledDialogs : SilentDialogs; }

void SetDialogs(TDialogs* dialogs) { InstalledDialogs = dialogs; }

std::string GeneralErrorText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    return message + ".";
  return message;
}
