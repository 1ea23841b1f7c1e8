/*
 * Joins the task's fields, the kind of sum and its value into one line, the parts separated by
 * semicolons. PictureCaptionOf copies the typed texts, the kind and the result lines out of the
 * form; PictureCaptionText works on that copy alone and needs no window. The kind comes from the
 * task state, the pairing from the drawing pass.
 */
#include "window/vector/PictureCaption.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "plot/PlotTexts.h"
#include "plot/ResultText.h"
#include "window/form/Unit1.h"
#include "window/vector/VectorTexts.h"

namespace {

// "Obersumme = 6,25", or nothing while the line shows no value.
QString KindValue(const char* kindName, const QString& line) {
  const QString value = QString::fromStdString(ResultLineValue(line.toStdString()));
  if (value.isEmpty()) return {};
  return QString::fromUtf8(kindName) + QStringLiteral(" = ") + value;
}

} // namespace

QString PictureCaptionText(const TCaptionTask& task, const QString& pairedDifference) {
  QStringList parts{QStringLiteral("f(x) = ") + task.Term,
                    QStringLiteral("[a; b] = [%1; %2]").arg(task.IntervalA, task.IntervalB),
                    QStringLiteral("n = ") + task.PartCount};
  const TSumKind kind = task.Kind;
  if (!IsSumKind(kind)) return parts.join(QStringLiteral(";  "));
  // Pairing counts only for the upper and lower sum; midpoints and random points are captioned
  // singly even when the flag is set. A paired sum without a value is left out, name included.
  if (task.PairedSums && (kind == skUpper || kind == skLower)) {
    for (const TSumKind shown : {skUpper, skLower}) {
      const QString value = KindValue(SumKindNames[KindIndex(shown)], task.ResultLines[KindIndex(shown)]);
      if (!value.isEmpty()) parts << value;
    }
    if (!pairedDifference.isEmpty()) parts << pairedDifference;
  } else {
    const QString value = KindValue(SumKindNames[KindIndex(kind)], task.ResultLines[KindIndex(kind)]);
    // An empty value still leaves the kind named: "Obersumme" alone.
    parts << (value.isEmpty() ? QString::fromUtf8(SumKindNames[KindIndex(kind)]) : value);
  }
  return parts.join(QStringLiteral(";  "));
}

QString PictureCaptionOf(TForm1& form, const QString& pairedDifference) {
  TCaptionTask task{form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text(),
                    form.Task.SumKind, form.DrawingPass().PairedSums, {}};
  for (const TSumKind kind : SumKinds) task.ResultLines[KindIndex(kind)] = form.ResultLine(kind)->text();
  return PictureCaptionText(task, pairedDifference);
}
