#include "window/canvas/ClassicFace.h"

// The classic face is rarely installed here, and the window is laid out for its stand-in.
QString ClassicFaceFamily(const QStringList& installed) { return StandInFaceFamily(installed); }
