#pragma once
// The texts of the expression component that the user can read, spelled as shown.

#include <string>

#include "platform/PlatformTexts.h"

// The component's one message for a term it cannot parse.
inline constexpr const char* TermErrorText = "Fehler im Funktionsterm.";
// Evaluate while the component holds no tree.
inline constexpr const char* NoTermText = "Kein gültiger Funktionsterm vorhanden";
// A variable of the term has no value in the list handed to Evaluate.
inline constexpr const char* BadVariableText = "Für eine Variable des Funktionsterms fehlt der Wert";

// A number literal too large for 80 bits: "'<literal>' ist kein gültiger Gleitkommawert".
inline std::string BadLiteralText(const std::string& literal) { return NotAFloatText(literal); }
