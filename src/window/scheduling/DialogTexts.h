#pragma once
// The texts of the window's dialogs that are no message of the core: the buttons, the
// progress dialog and the general error report of an unknown error.

// The general error report of an exception that is no std::exception.
inline constexpr const char* UnknownErrorText = "Unbekannter Fehler";

inline constexpr const char* ProgressText = "Die Zerlegungssumme wird berechnet …";
inline constexpr const char* OkButtonText = "OK";
inline constexpr const char* CancelButtonText = "Abbrechen";

// The save dialog and its question.
inline constexpr const char* FileNameLabelText = "Dateiname:";
inline constexpr const char* FileTypeLabelText = "Dateityp:";
inline constexpr const char* LookInLabelText = "Suchen in:";
inline constexpr const char* SaveButtonText = "Speichern";
// %1: the file name.
inline constexpr const char* OverwriteQuestion = "Die Datei „%1“ ist bereits vorhanden.\nMöchten Sie sie ersetzen?";
inline constexpr const char* YesButtonText = "Ja";
inline constexpr const char* NoButtonText = "Nein";
