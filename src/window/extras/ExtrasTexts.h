#pragma once
// The German texts of the window's classroom extras (picture, copy, help, shortcuts),
// spelled as the user reads them.

inline constexpr const char* CopyValueText = "Kopieren";

inline constexpr const char* CopyPictureText = "Bild kopieren";
inline constexpr const char* SavePictureText = "Bild speichern unter …";
inline constexpr const char* SavePictureCaption = "Bild speichern unter";
inline constexpr const char* DefaultPictureName = "Streifenflaeche.png";
inline constexpr const char* PngFilterText = "PNG-Bilder (*.png)";

inline constexpr const char* HelpCaption = "Hilfe – Streifenflaeche";
inline constexpr const char* TermHelpHeading = "Der Funktionsterm kennt:";
inline constexpr const char* MoreHelpHint = "Mehr dazu mit F1.";
