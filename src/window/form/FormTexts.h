#pragma once
// Every text the main window shows of its own, spelled as the user reads it.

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
