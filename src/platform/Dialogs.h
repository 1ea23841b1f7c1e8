#pragma once
// The seam through which the core talks to the user: four kinds of modal dialog.
// The core never opens a window itself; the window installs a Qt implementation,
// tests install a fake that records every dialog and answers from a queue.

#include <string>

// Name of the program in the task bar and caption of plain message boxes.
inline constexpr const char* ApplicationTitle = "Streifenflaeche";
inline constexpr const char* ErrorCaption = "Fehler";
inline constexpr const char* WarningCaption = "Warnung";

class TDialogs {
public:
  virtual ~TDialogs() = default;
  // Plain message box: caption ApplicationTitle, no symbol, one "OK".
  virtual void ShowMessage(const std::string& text) = 0;
  // Error dialog: caption "Fehler", error symbol, one "OK".
  virtual void ShowError(const std::string& text) = 0;
  // Warning dialog: caption "Warnung", warning symbol, "OK" and "Abbrechen".
  // True for "OK"; "Abbrechen" and closing the dialog otherwise give false.
  virtual bool ConfirmWarning(const std::string& text) = 0;
  // General error report for an error no handler caught: caption ApplicationTitle,
  // error symbol, one "OK"; shows GeneralErrorText(message).
  virtual void ShowGeneralError(const std::string& message) = 0;
};

// The installed implementation; a silent one (warnings answered "Abbrechen") until
// SetDialogs installs another.
TDialogs& Dialogs();
// Installs dialogs (not owned); nullptr brings back the silent default.
void SetDialogs(TDialogs* dialogs);

// The text of the general error report: the message with a full stop appended when its
// last character comes after "." in code order (bytes compared unsigned).
std::string GeneralErrorText(const std::string& message);
