#pragma once
// The user types and reads a decimal comma; inside, the program uses the point.

#include <string>

#include "sums/SumsTexts.h"

class TDialogs;

// Every "," becomes "."; a text holding a "." is reported with the error dialog of dialogs
// and replaced by "0".
std::string CommaToPoint(const std::string& text, TDialogs& dialogs);
// Every "." becomes ",".
std::string PointToComma(const std::string& text);

// A number typed with a decimal comma, as the fields a and b read it: a "." is reported by
// CommaToPoint and reads as 0; any other text that is no number shows badNumberText with the
// error dialog and gives false. pointText, when given, receives the text in decimal-point form.
bool ReadCommaNumber(const std::string& text, TDialogs& dialogs, const char* badNumberText, double& value,
                     std::string* pointText = nullptr);
