#include "window/extras/ProgramSettings.h"

std::unique_ptr<QSettings> OpenProgramSettings() {
  // The organisation and name of the desktop entry's id, de.lindqvar.streifenflaeche.
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lindqvar"),
                                     QStringLiteral("streifenflaeche"));
}
