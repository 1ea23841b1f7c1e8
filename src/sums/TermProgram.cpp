#include "sums/TermProgram.h"

TTermProgram::TTermProgram(const std::string& term) {
  // As the window's engine: the name "x" in the list, then the term.
  FEngine.Variables() = {"x"};
  FEngine.SetFormulaQuietly(term);
}
