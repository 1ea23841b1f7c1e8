#include "window/canvas/ClassicFace.h"

// Windows has the face itself; Wine, for one, does not.
QString ClassicFaceFamily(const QStringList& installed) {
  const QString classic = QStringLiteral("MS Sans Serif");
  return installed.contains(classic) ? classic : StandInFaceFamily(installed);
}
