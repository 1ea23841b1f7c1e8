#pragma once
// Taking the four texts a user types (term, a, b, n) over into the task: the decimal comma,
// the checks and their German messages, field by field in the order of the fields. The main
// window's input fields and the command line both hand their texts to it, so neither checks
// a text of its own and both answer alike, whatever the length of a text.

#include <string>

#include "sums/TaskState.h"

class TDialogs;
class TExprEngine;

// The four inputs, in the order a pass takes them over.
enum class TTaskField { Term, IntervalA, IntervalB, PartCount };
inline constexpr TTaskField TaskFieldOrder[] = {TTaskField::Term, TTaskField::IntervalA, TTaskField::IntervalB,
                                                TTaskField::PartCount};

// The four texts as typed, UTF-8.
struct TTaskTexts {
  std::string Term;
  std::string IntervalA;
  std::string IntervalB;
  std::string PartCount;

  const std::string& operator[](TTaskField field) const;
};

// The texts of the start task, as the fields show them after start.
inline constexpr const char* StartTermText = "4-x^2";
inline constexpr const char* StartIntervalAText = "0";
inline constexpr const char* StartIntervalBText = "2";
inline constexpr const char* StartPartCountText = "4";
inline const TTaskTexts StartTaskTexts{StartTermText, StartIntervalAText, StartIntervalBText, StartPartCountText};

// What taking a text over came to: its value stored, refused with the field's message (the
// value kept), or skipped (an empty text keeps the value silently; so does the task's own term).
enum class TTakeOver { Taken, Refused, Skipped };

// Takes one text over into task, messages through dialogs. The term: "," becomes "." (a "."
// is refused with its message and the term becomes "0"), and a new term is handed to engine,
// which reports a malformed one and keeps it all the same. A bound must convert after the
// same comma rule, n must be a whole number of 32 bits above 1.
TTakeOver TakeOverTaskText(TTaskField field, const std::string& text, TTaskState& task, TExprEngine& engine,
                           TDialogs& dialogs);

// All four texts in the order of the fields, each with its messages; a refused one keeps
// its value and the next is still taken over.
void TakeOverTaskTexts(const TTaskTexts& texts, TTaskState& task, TExprEngine& engine, TDialogs& dialogs);
