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

// A file that could not be written. %1: what ("Das Bild", "Die Tabelle"), %2: the file.
inline constexpr const char* CannotWriteFileText = "%1 konnte nicht in die Datei „%2“ geschrieben werden.";
inline constexpr const char* TargetIsFolderText = "Das ist ein Ordner.";
inline constexpr const char* CannotCreateFileText = "Die Datei lässt sich nicht anlegen.";
inline constexpr const char* WriteFailedText = "Beim Schreiben ist ein Fehler aufgetreten.";
inline constexpr const char* CannotFinishFileText = "Die Datei lässt sich nicht fertigstellen.";

// The picture of the plot or of the window "Konvergenz", wherever it is copied or saved.
inline constexpr const char* CopyPictureText = "Bild kopieren";
inline constexpr const char* SavePictureText = "Bild speichern unter …";
inline constexpr const char* SavePictureCaption = "Bild speichern unter";
inline constexpr const char* PngFilterText = "PNG-Bilder (*.png)";
inline constexpr const char* PictureWhat = "Das Bild";
inline constexpr const char* EmptyPictureText = "Das Bild ist leer.";
