#pragma once
// What the term language knows, for the term field's tooltip and the help window: one list
// of function names, taken from the tokenizer's own table, with their German meanings.

#include <QString>
#include <QStringList>

#include <vector>

struct TTermFunction {
  QStringList Names;  // every name of the function, as the tokenizer compares them
  QString Meaning;    // German, for example "Tangens (tan)"
};

// The functions in the tokenizer's order; names of the same function are grouped.
std::vector<TTermFunction> TermFunctions();

// The tooltip of the term field: variable, numbers, operators, brackets and functions.
QString TermFieldToolTip();

// The functions as rows of an HTML table, for the help text.
QString TermFunctionsHtmlRows();
