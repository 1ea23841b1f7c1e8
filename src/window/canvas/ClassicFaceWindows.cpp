#include "window/canvas/ClassicFace.h"

// Every Windows has the face itself.
QString ClassicFaceFamily() { return QStringLiteral("MS Sans Serif"); }
