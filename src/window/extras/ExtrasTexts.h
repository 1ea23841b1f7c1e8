#pragma once
// The German texts of the window's classroom extras (picture, copy, help, shortcuts),
// spelled as the user reads them.

inline constexpr const char* CopyValueText = "Kopieren";

inline constexpr const char* CopyPictureText = "Bild kopieren";
inline constexpr const char* SavePictureText = "Bild speichern unter …";
inline constexpr const char* SavePictureCaption = "Bild speichern unter";
inline constexpr const char* DefaultPictureName = "Streifenflaeche.png";
inline constexpr const char* PngFilterText = "PNG-Bilder (*.png)";
inline constexpr const char* FileNameLabelText = "Dateiname:";
inline constexpr const char* FileTypeLabelText = "Dateityp:";
inline constexpr const char* LookInLabelText = "Suchen in:";
inline constexpr const char* SaveButtonText = "Speichern";
inline constexpr const char* OverwriteCaption = "Bild speichern unter";
// %1: the file name.
inline constexpr const char* OverwriteQuestion = "Die Datei „%1“ ist bereits vorhanden.\nMöchten Sie sie ersetzen?";
inline constexpr const char* YesButtonText = "Ja";
inline constexpr const char* NoButtonText = "Nein";

inline constexpr const char* HelpCaption = "Hilfe – Streifenflaeche";
inline constexpr const char* TermHelpHeading = "Der Funktionsterm kennt:";
inline constexpr const char* MoreHelpHint = "Mehr dazu mit F1.";
