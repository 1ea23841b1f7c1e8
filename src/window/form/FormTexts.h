#pragma once
// Every text the main window shows of its own, spelled as the user reads it. The messages of
// the fields are the core's (sums/SumsTexts.h), since the command line shows them too.

inline constexpr const char* FormCaption =
    "Näherungswerte für den Inhalt der Fläche zwischen dem Schaubild y=f(x) und der x-Achse "
    "über dem Intervall [a;b]    (Lindqvar)";

inline constexpr const char* PanLeftHint = "Nach links verschieben";
inline constexpr const char* PanRightHint = "Nach rechts verschieben";
inline constexpr const char* PanUpHint = "Nach oben verschieben";
inline constexpr const char* PanDownHint = "Nach unten verschieben";
inline constexpr const char* StretchXHint = "x-Achse strecken";
inline constexpr const char* SqueezeXHint = "x-Achse stauchen";
inline constexpr const char* StretchYHint = "y-Achse strecken";
inline constexpr const char* SqueezeYHint = "y-Achse stauchen";
inline constexpr const char* ResetViewHint = "Ansicht zurücksetzen";

// The input panel.
inline constexpr const char* TermCaption = "Funktionsterm f(x) =";
inline constexpr const char* IntervalCaption = "Intervall:";
// The runs of blanks lie under the fields a and b.
inline constexpr const char* IntervalBrackets = "[a; b] = [           ;           ]";
inline constexpr const char* PartCountCaption = "Anzahl Zerlegungen:";
inline constexpr const char* PartCountPrefix = "n = ";

// The sum buttons and the letters of the value lines (O, U, S with m, S with z), in kind order.
inline constexpr const char* SumButtonCaptions[] = {"Obersumme", "Untersumme", "Intervallmitten", "Zufallsstellen"};
inline constexpr const char* ResultLetters[] = {"O", "U", "S", "S"};
inline constexpr const char* MidpointIndexLetter = "m";
inline constexpr const char* RandomIndexLetter = "z";

inline constexpr const char* NavigationCaption = "Navigation";
