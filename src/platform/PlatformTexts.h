#pragma once
// The texts of the platform layer that the user can read, spelled as shown: the messages of
// the three floating-point faults and of the number conversions.

#include <string>

inline constexpr const char* InvalidOpText = "Ungültige Gleitkommaoperation";
inline constexpr const char* ZeroDivideText = "Gleitkommadivision durch Null";
inline constexpr const char* OverflowText = "Gleitkommaüberlauf";

// StrToFloat of a text that is no number of the double range: "'<text>' ist kein gültiger
// Gleitkommawert". The term's number literals too large for 80 bits use it as well.
inline std::string NotAFloatText(const std::string& text) { return "'" + text + "' ist kein gültiger Gleitkommawert"; }

// StrToInt of a text that is no 32-bit integer: "'<text>' ist kein gültiger Integerwert".
inline std::string NotAnIntegerText(const std::string& text) { return "'" + text + "' ist kein gültiger Integerwert"; }
