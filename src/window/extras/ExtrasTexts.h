#pragma once
// The German texts of the window's classroom extras (picture, copy, help, shortcuts),
// spelled as the user reads them.

inline constexpr const char* CopyValueText = "Kopieren";

// The picture's entries, caption and file type are in DialogTexts.h, shared with "Konvergenz".
inline constexpr const char* DefaultPictureName = "Streifenfläche.png";

inline constexpr const char* HelpCaption = "Hilfe – Streifenflaeche";
inline constexpr const char* TermSyntaxLine = "x, Zahlen mit Dezimalkomma, +  -  *  /  ^ und Klammern, etwa 0,5*x^2+sin(x)";
inline constexpr const char* DeadKeyHint =
    "^ auf der deutschen Tastatur: ^ drücken, dann die Leertaste (x² wird nicht verstanden)";
inline constexpr const char* AllFunctionsHint = "F1: alle Funktionen";

inline constexpr const char* FitViewText = "Ansicht an [a; b] anpassen";
inline constexpr const char* FitViewHint =
    "Ansicht an [a; b] anpassen: das Intervall über fast die ganze Breite, die Werte des Schaubilds in der Höhe";

inline constexpr const char* PresentationSizeMenuText = "Größe";
inline constexpr const char* PresentationRestartNote = "Eine neue Größe gilt ab dem nächsten Programmstart";
// %1: the size chosen, %2: the size of this run.
inline constexpr const char* PresentationPendingNote = "%1 gilt ab dem nächsten Programmstart (jetzt %2)";
// %1: the sizes left out ("150 %, 200 %"), %2 x %3: the screen's free area in its pixels.
inline constexpr const char* PresentationMissingNote =
    "Nicht angeboten: %1 – das Hauptfenster wäre größer als dieser Bildschirm (%2 × %3)";

inline constexpr const char* PairedSumsText = "Obersumme und Untersumme zusammen";

inline constexpr const char* SaveSvgText = "Bild als SVG speichern …";
inline constexpr const char* SavePdfText = "Bild als PDF speichern …";
inline constexpr const char* SaveWorksheetText = "Arbeitsblatt speichern …";
inline constexpr const char* CaptionText = "Bildunterschrift";
inline constexpr const char* SaveWorksheetCaption = "Arbeitsblatt speichern unter";
inline constexpr const char* SvgFilterText = "SVG-Bilder (*.svg)";
inline constexpr const char* PdfFilterText = "PDF-Dokumente (*.pdf)";
inline constexpr const char* WorksheetWhat = "Das Arbeitsblatt";
inline constexpr const char* DefaultSvgName = "Streifenfläche.svg";
inline constexpr const char* DefaultPdfName = "Streifenfläche.pdf";
inline constexpr const char* DefaultWorksheetName = "Arbeitsblatt.pdf";

// The keys as the help and the tooltips name them.
inline constexpr const char* LeftKeyName = "Pfeil links";
inline constexpr const char* RightKeyName = "Pfeil rechts";
inline constexpr const char* UpKeyName = "Pfeil hoch";
inline constexpr const char* DownKeyName = "Pfeil runter";
inline constexpr const char* ReturnKeyName = "Eingabetaste";
inline constexpr const char* SpaceKeyName = "Leertaste";
inline constexpr const char* ControlKeyPrefix = "Strg+";
inline constexpr const char* AltKeyPrefix = "Alt+";
inline constexpr const char* ShiftKeyPrefix = "Umschalt+";

// What the shortcuts do, as the help lists them.
inline constexpr const char* CopyPictureHint =
    "Bild des Zeichenbereichs in die Zwischenablage kopieren (in einem Eingabefeld mit markiertem Text: den Text)";
inline constexpr const char* SavePictureHint = "Bild des Zeichenbereichs als PNG-Datei speichern";
inline constexpr const char* OpenHelpHint = "Diese Hilfe öffnen";
inline constexpr const char* ReturnKeyHint = "in einem Eingabefeld: Eingabe übernehmen; auf einer Schaltfläche: drücken";
inline constexpr const char* SpaceKeyHint = "auf einer Schaltfläche: drücken";
inline constexpr const char* TabKeyHint = "zum nächsten Eingabefeld oder zur nächsten Summe";
