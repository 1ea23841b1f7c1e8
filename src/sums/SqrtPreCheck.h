#pragma once
// Before a sum is computed, every square root of the term is looked up in the text and its
// argument is tested at the partition points of [a; b]; the user is warned of a negative one.

#include <cstdint>
#include <functional>

#include "sums/TaskState.h"

class TDialogs;
class TExprEngine;

inline constexpr const char* SqrtNoBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt\" folgt nicht direkt das Zeichen \"(\"!";
inline constexpr const char* SqrtNoClosingBracketText =
    "Fehler bei der Eingabe des Funktionstermes:\n\rNach \"sqrt(\" fehlt das Zeichen \")\"!";
// Followed by FloatToStr of the negative value.
inline constexpr const char* SqrtNegativeText =
    "Unlogische Wahl der Intervallgrenzen:\n\rWurzel wird aus einer negativen Zahl gezogen!\n\r";

// Told now and then how many of an argument's total points are tested; false cancels.
using TPreCheckProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Checks every square root of task.Term at the n + 1 partition points of [a; b], the argument
// being the text up to the ")" that closes "sqrt("; false when the pass must end (a malformed
// "sqrt", "Abbrechen" in the warning, or a cancel through progress), the first two shown
// through dialogs. The points are tested on threads threads (0: one per core). Leaves the last
// argument tested in engine's Formula and the last point tested in XValue. Evaluation errors
// propagate (EEvalError): the first in the order of the points.
bool SqrtPreCheck(TExprEngine& engine, TTaskState& task, TDialogs& dialogs, const TPreCheckProgress& progress = {},
                  std::int32_t threads = 0);
