#pragma once
// The settings the program keeps between runs. On Linux in the user's configuration folder
// ($XDG_CONFIG_HOME/lindqvar/streifenflaeche.conf, by default under ~/.config; tests point
// XDG_CONFIG_HOME at a folder of their own); on Windows in the file PortableSettingsFileName
// beside the program where that file exists (the portable program), else in the registry.
// Readable before the application object exists.

#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> OpenProgramSettings();

inline constexpr const char* PortableSettingsFileName = "streifenflaeche.ini";
