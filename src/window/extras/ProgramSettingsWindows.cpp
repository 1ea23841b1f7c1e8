#include "window/extras/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

// The folder of the running program; read from the system, since the application object that
// knows it may not exist yet.
QString ProgramFolder() {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length == 0 || length == sizeof path / sizeof path[0]) return {};
  return QFileInfo(QString::fromWCharArray(path, static_cast<int>(length))).absolutePath();
}

} // namespace

std::unique_ptr<QSettings> OpenProgramSettings() {
  // The portable program carries streifenflaeche.ini beside it and keeps its settings there,
  // leaving nothing on the computer; the installed one has none and uses the registry
  // (HKEY_CURRENT_USER\Software\lindqvar\streifenflaeche).
  const QString folder = ProgramFolder();
  if (!folder.isEmpty()) {
    const QString portable = QDir(folder).filePath(QString::fromLatin1(PortableSettingsFileName));
    if (QFileInfo::exists(portable)) return std::make_unique<QSettings>(portable, QSettings::IniFormat);
  }
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lindqvar"),
                                     QStringLiteral("streifenflaeche"));
}
