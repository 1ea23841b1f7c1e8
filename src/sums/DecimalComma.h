#pragma once
// The user types and reads a decimal comma; inside, the program uses the point.

#include <string>

class TDialogs;

inline constexpr const char* PointAsCommaText =
    "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.";

// Every "," becomes "."; a text holding a "." is reported with the error dialog of dialogs
// and replaced by "0".
std::string CommaToPoint(const std::string& text, TDialogs& dialogs);
// Every "." becomes ",".
std::string PointToComma(const std::string& text);
