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
QString KindValue(const char* kindName, const QLabel& line) {
  const QString value = QString::fromStdString(ResultLineValue(line.text().toStdString()));
  if (value.isEmpty()) return {};
  return QString::fromUtf8(kindName) + QStringLiteral(" = ") + value;
}

} // namespace

QString PictureCaptionOf(TForm1& form, const QString& pairedDifference) {
  QStringList parts{QStringLiteral("f(x) = ") + form.Edit1->text(),
                    QStringLiteral("[a; b] = [%1; %2]").arg(form.Edit2->text(), form.Edit3->text()),
                    QStringLiteral("n = ") + form.Edit4->text()};
  const QLabel* const lines[] = {form.Label10, form.Label11, form.Label12, form.Label13};
  const TSumKind kind = form.Task.SumKind;
  if (kind < skUpper || kind > skRandom) return parts.join(QStringLiteral(";  "));
  const bool paired = form.DrawingPass().PairedSums && (kind == skUpper || kind == skLower);
  if (paired) {
    for (const TSumKind shown : {skUpper, skLower}) {
      const QString value = KindValue(SumKindNames[shown - skUpper], *lines[shown - skUpper]);
      if (!value.isEmpty()) parts << value;
    }
    if (!pairedDifference.isEmpty()) parts << pairedDifference;
  } else {
    const QString value = KindValue(SumKindNames[kind - skUpper], *lines[kind - skUpper]);
    parts << (value.isEmpty() ? QString::fromUtf8(SumKindNames[kind - skUpper]) : value);
  }
  return parts.join(QStringLiteral(";  "));
}
