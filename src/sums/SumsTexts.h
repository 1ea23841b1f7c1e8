#pragma once
// Every German text the partition sums show of their own: the messages of taking the four
// typed texts over and of the square-root check, spelled as the user reads them.

// Taking the texts over (TaskTakeOver.h).
inline constexpr const char* PointAsCommaText =
    "Fehler bei der Eingabe: Als Kommazeichen wurde ein Punkt verwendet.";
inline constexpr const char* BadLeftBoundText = "Fehler bei der Eingabe der linken Intervallgrenze a.";
inline constexpr const char* BadRightBoundText = "Fehler bei der Eingabe der rechten Intervallgrenze b.";
inline constexpr const char* BadPartCountText = "Fehler bei der Eingabe der Zerlegungsanzahl n.";
inline constexpr const char* IllogicalPartCountText = "Unlogische Eingabe für die Zerlegungsanzahl n.";

// The square-root check (SqrtPreCheck.h).
inline constexpr const char* SqrtNoBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt\" folgt nicht direkt das Zeichen \"(\"!";
inline constexpr const char* SqrtNoClosingBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt(\" fehlt das Zeichen \")\"!";
// Followed by FloatToStr of the negative value.
inline constexpr const char* SqrtNegativeText =
    "Unlogische Wahl der Intervallgrenzen:\n\rWurzel wird aus einer negativen Zahl gezogen!\n\r";
