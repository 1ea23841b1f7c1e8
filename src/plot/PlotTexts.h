#pragma once
// The texts the plot shows the user, spelled as the user reads them.

#include <cstdint>

// Compute passes with more subintervals than this ask before they start.
inline constexpr std::int64_t LargePartCount = 1000000;

inline constexpr const char* LargePartCountWarning =
    "Bitte beachten Sie, dass eine Berechnung der Zerlegungssumme für mehr als"
    "\n\r"
    "eine Million Teilintervalle unter Umständen sehr lange dauern kann!";

// Beside the result lines of upper and lower sum shown in one picture, before "= " and the value.
inline constexpr const char* PairedDifferencePrefix = "O − U ";
