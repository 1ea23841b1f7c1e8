#pragma once
// The settings the program keeps between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME/lindqvar/streifenflaeche.conf, by default under ~/.config). Tests point
// XDG_CONFIG_HOME at a folder of their own. Readable before the application object exists.

#include <QSettings>

#include <memory>

std::unique_ptr<QSettings> OpenProgramSettings();
