#pragma once
// Every text the plot and the log-log picture show the user, spelled as the user reads them.

#include <cstdint>

// Compute passes with more subintervals than this ask before they start.
inline constexpr std::int64_t LargePartCount = 1000000;

inline constexpr const char* LargePartCountWarning =
    "Bitte beachten Sie, dass eine Berechnung der Zerlegungssumme für mehr als"
    "\n\r"
    "eine Million Teilintervalle unter Umständen sehr lange dauern kann!";

// Beside the result lines of upper and lower sum shown in one picture, before "= " and the value.
inline constexpr const char* PairedDifferencePrefix = "O − U ";
// The log-log picture of the table.
inline constexpr const char* ConvergenceAxisNText = "n";
inline constexpr const char* ConvergenceAxisDistanceText = "|Summe − Integral|";
inline constexpr const char* ConvergenceOrderWord = "Ordnung";
inline constexpr const char* NoRowsYetText = "Noch keine Werte berechnet.";
inline constexpr const char* NoDistancesText = "Ohne Integral gibt es keine Abstände.";
inline constexpr const char* OnlyRoundingText = "Alle Abstände liegen im Bereich der Rundungsfehler.";
inline constexpr const char* RoundingNoteHeading = "Nicht gezeichnet, im Bereich der Rundungsfehler der Summen:";
// %1: the kind, %2: n.
inline constexpr const char* RoundingNoteLine = "%1 ab n = %2";
