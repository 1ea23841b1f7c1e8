#pragma once
// What the term language knows, for the term field's tooltip and the help window: the
// function names and German meanings come from the term language's function table, the
// same table the tokenizer looks names up in.

#include <QString>
#include <QStringList>

#include <vector>

struct TTermFunction {
  QStringList Names;  // the name and its alias, as typed in a term
  QString Meaning;    // German, for example "Tangens (tan)"
};

// The functions in the table's order.
std::vector<TTermFunction> TermFunctions();

// The tooltip of the term field: one line on how a term is written, how "^" is typed on a
// German keyboard, and that F1 lists all functions.
QString TermFieldToolTip();

// The functions as rows of an HTML table, for the help text.
QString TermFunctionsHtmlRows();
