/*
 * Picks the family used for text by testing names against the list of installed families that Qt
 * reports.
 */
#include "window/canvas/ClassicFace.h"

#include <QFontDatabase>

QString ClassicFaceFamily() { return ClassicFaceFamily(QFontDatabase::families()); }

// The second name comes back untested, so the result need not be in the list.
QString StandInFaceFamily(const QStringList& installed) {
  return installed.contains(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans")
                                                               : QStringLiteral("DejaVu Sans");
}
