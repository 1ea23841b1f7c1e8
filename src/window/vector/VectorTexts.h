#pragma once
// The German texts of the pictures and the worksheet in vector form, spelled as the user
// reads them.

inline constexpr const char* PictureTitle = "Streifenfläche";

// The kinds as the caption and the worksheet name them, skUpper first.
inline constexpr const char* SumKindNames[] = {"Obersumme", "Untersumme", "Intervallmitten", "Zufallsstellen"};

inline constexpr const char* WorksheetTitle = "Arbeitsblatt";
// %1: f(x), %2: a, %3: b, %4: n, as typed into the fields.
inline constexpr const char* WorksheetTaskText =
    "Aufgabe: Die Fläche zwischen dem Graphen von f(x) = %1 und der x-Achse über [%2; %3] wird durch "
    "Streifen angenähert. Vergleichen Sie für n = %4 die vier Zerlegungssummen und beschreiben Sie mit "
    "der Tabelle, wie sich Obersumme und Untersumme nähern, wenn n wächst.";
inline constexpr const char* WorksheetDifferenceText = "Obersumme - Untersumme";
inline constexpr const char* WorksheetTableHeading = "Die ersten Zeilen der Tabelle „Konvergenz“:";
