/*
 * Turns the tokenizer's name table into the list of functions shown to the user, once as tooltip
 * lines and once as HTML table rows. Both outputs call TermFunctions, which groups the names by
 * function code and takes the German text from Meaning, so a name added to the table for a known
 * code appears in both without a change here.
 */
#include "window/TermLanguage.h"

#include "expression/ExprNode.h"
#include "expression/Tokenizer.h"
#include "window/ExtrasTexts.h"

namespace {

// German meaning of a function code.
QString Meaning(std::int32_t code) {
  switch (code) {
  case tkCos: return QStringLiteral("Kosinus");
  case tkSin: return QStringLiteral("Sinus");
  case tkTg: return QStringLiteral("Tangens (tan)");
  case tkCtg: return QStringLiteral("Kotangens (cot)");
  case tkAbs: return QStringLiteral("Betrag");
  case tkSign: return QStringLiteral("Vorzeichen: −1, 0 oder 1");
  case tkSqrt: return QStringLiteral("Quadratwurzel");
  case tkLn: return QStringLiteral("natürlicher Logarithmus");
  case tkExp: return QStringLiteral("Exponentialfunktion eˣ");
  case tkArcsin: return QStringLiteral("Arkussinus");
  case tkArccos: return QStringLiteral("Arkuskosinus");
  case tkArctg: return QStringLiteral("Arkustangens");
  case tkArcctg: return QStringLiteral("Arkuskotangens");
  case tkSh: return QStringLiteral("Sinus hyperbolicus");
  case tkCh: return QStringLiteral("Kosinus hyperbolicus");
  case tkTh: return QStringLiteral("Tangens hyperbolicus");
  case tkCth: return QStringLiteral("Kotangens hyperbolicus");
  case tkHeaviside: return QStringLiteral("Sprungfunktion: 0 für negative, sonst 1");
  // A code without a case gets an empty meaning: its names are still listed, with nothing after
  // the dash.
  default: return {};
  }
}

} // namespace

// The one place that reads the names: the tokenizer's table of function names.
std::vector<TTermFunction> TermFunctions() {
  std::vector<TTermFunction> functions;
  // Runs parallel to functions: codes[i] is the code of functions[i], so both must grow together.
  std::vector<std::int32_t> codes;
  for (const TFunctionNameEntry& entry : FunctionNameEntries()) {
    const QString name = QString::fromUtf8(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
    // The search ends at codes.size() for a new code. Codes 5, 7, 5 in the table give two entries,
    // the first with two names.
    std::size_t i = 0;
    while (i < codes.size() && codes[i] != entry.Code) ++i;
    if (i == codes.size()) {
      codes.push_back(entry.Code);
      functions.push_back({{}, Meaning(entry.Code)});
    }
    functions[i].Names << name;
  }
  return functions;
}

QString TermFieldToolTip() {
  QStringList lines{QString::fromUtf8(TermHelpHeading),
                    QStringLiteral("x, Zahlen mit Dezimalkomma (z. B. 0,5)"),
                    QStringLiteral("+  -  *  /  ^ (Hochzahl: eine Zahl) und Klammern ( )"),
                    QStringLiteral("Funktionen, das Argument in Klammern:")};
  for (const TTermFunction& function : TermFunctions())
    lines << QStringLiteral("  %1 – %2").arg(function.Names.join(QStringLiteral(" oder ")), function.Meaning);
  lines << QString::fromUtf8(MoreHelpHint);
  return lines.join(QLatin1Char('\n'));
}

QString TermFunctionsHtmlRows() {
  QString rows;
  for (const TTermFunction& function : TermFunctions()) {
    QStringList names;
    // Names and meanings are escaped before they join the markup, so a character such as an
    // ampersand shows as text.
    for (const QString& name : function.Names) names << QStringLiteral("<code>%1(…)</code>").arg(name.toHtmlEscaped());
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                .arg(names.join(QStringLiteral(" oder ")), function.Meaning.toHtmlEscaped());
  }
  return rows;
}
