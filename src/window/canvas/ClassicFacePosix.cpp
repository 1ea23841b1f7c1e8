#include "window/canvas/ClassicFace.h"

#include <QFontDatabase>

// "MS Sans Serif" is rarely installed here: "Liberation Sans" stands in, else "DejaVu Sans".
QString ClassicFaceFamily() {
  const QStringList families = QFontDatabase::families();
  return families.contains(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans")
                                                              : QStringLiteral("DejaVu Sans");
}
