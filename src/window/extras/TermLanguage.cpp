#include "window/extras/TermLanguage.h"

#include "expression/FunctionTable.h"
#include "window/extras/ExtrasTexts.h"

// The one place that reads the term language's function table.
std::vector<TTermFunction> TermFunctions() {
  std::vector<TTermFunction> functions;
  const auto text = [](std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
  };
  for (const TFunctionRow& row : FunctionTable) {
    TTermFunction function{{text(row.Name)}, text(row.Meaning)};
    if (!row.Alias.empty()) function.Names << text(row.Alias);
    functions.push_back(function);
  }
  return functions;
}

QString TermFieldToolTip() {
  // Short, so that it leaves the other fields in view; the functions are in the help.
  return QStringList{QString::fromUtf8(TermSyntaxLine), QString::fromUtf8(DeadKeyHint), QString::fromUtf8(AllFunctionsHint)}
      .join(QLatin1Char('\n'));
}

QString TermFunctionsHtmlRows() {
  QString rows;
  for (const TTermFunction& function : TermFunctions()) {
    QStringList names;
    for (const QString& name : function.Names) names << QStringLiteral("<code>%1(…)</code>").arg(name.toHtmlEscaped());
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                .arg(names.join(QStringLiteral(" oder ")), function.Meaning.toHtmlEscaped());
  }
  return rows;
}
