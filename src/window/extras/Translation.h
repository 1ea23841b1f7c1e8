#pragma once
// Qt's own texts in German whatever the user's locale, since the whole program is German:
// the fields' context menu (Rückgängig, Ausschneiden, Kopieren, …), the file dialog (Name,
// Größe, Typ, Änderungsdatum) and the standard buttons of message boxes. The translation is
// Qt's qtbase_de.qm, which Debian ships in qt6-translations-l10n.

class QCoreApplication;

// Installs the German translation of Qt's texts into the application, for as long as it
// lives. False when the translation is not installed: Qt's texts then stay English.
bool InstallGermanQtTexts(QCoreApplication& application);
