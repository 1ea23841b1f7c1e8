#pragma once
// Before a sum is computed, every square root of the term is looked up in the text and its
// argument is tested at the partition points of [a; b]; the user is warned of a negative one.

#include "approximation/TaskState.h"

class TDialogs;
class TExprEngine;

inline constexpr const char* SqrtNoBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt\" folgt nicht direkt das Zeichen \"(\"!";
inline constexpr const char* SqrtNoClosingBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt(\" fehlt das Zeichen \")\"!";
// Followed by FloatToStr of the negative value.
inline constexpr const char* SqrtNegativeText =
    "Unlogische Wahl der Intervallgrenzen:\n\rWurzel wird aus einer negativen Zahl gezogen!\n\r";

// Checks every square root of task.Term at the n + 1 partition points of [a; b], the argument
// being the text up to the ")" that closes "sqrt("; false when
// the pass must end (a malformed "sqrt", or "Abbrechen" in the warning), both shown through
// dialogs. Leaves the last argument tested in engine's Formula. Evaluation errors propagate
// (EEvalError).
bool SqrtPreCheck(TExprEngine& engine, TTaskState& task, TDialogs& dialogs);
