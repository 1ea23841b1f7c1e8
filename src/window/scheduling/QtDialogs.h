#pragma once
// The dialog seam shown with Qt message boxes: German captions and button texts, the
// symbols of each kind, modal over the active window.

#include "platform/Dialogs.h"

class TQtDialogs final : public TDialogs {
public:
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // "Abbrechen" is also the answer when the box is closed otherwise (Escape, title bar).
  bool ConfirmWarning(const std::string& text) override;
  void ShowGeneralError(const std::string& message) override;
};
