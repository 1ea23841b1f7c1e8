#pragma once
// The seam through which the core talks to the user: four kinds of modal dialog.
// The core never opens a window itself: whoever shows dialogs is handed in where it is
// needed (the component, the decimal comma, the square-root check, the plotter). The window
// hands down a Qt implementation, tests a fake that records every dialog and answers from a
// queue; there is no default, so code that would show a dialog cannot run without one.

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

// The text of the general error report: the message with a full stop appended when its
// last character comes after "." in code order (bytes compared unsigned).
std::string GeneralErrorText(const std::string& message);

// A text as a box or a terminal shows it: the texts break their lines as LF CR, where a
// label would show the CR as a stray glyph and a terminal wants LF alone.
std::string ShownText(const std::string& text);
