#pragma once
// The floating-point fault model: invalid operation, division by zero and overflow each
// raise an error at the operation; underflow and inexact results are silent.

#include <stdexcept>
#include <string>

#include "platform/FloatEnvironment.h"
#include "platform/PlatformTexts.h"

enum class TFaultKind {
  InvalidOp,     // sqrt or ln of a negative number, 0/0, unroundable exponent, tg of a huge argument
  ZeroDivide,    // a non-zero number divided by 0, ln 0
  Overflow,      // a result beyond the largest finite 80-bit value
  BadLiteral,    // a number literal too large for 80 bits
  NoTerm,        // Evaluate while the component holds no tree
  BadVariable,   // a variable index outside the value list
};


// An evaluation error: its kind, and the exact text the user reads when it is shown.
struct EEvalError : std::runtime_error {
  TFaultKind Kind;
  EEvalError(TFaultKind kind, const std::string& message) : std::runtime_error(message), Kind(kind) {}
};

// The user-visible text of the three arithmetic faults.
const char* FaultText(TFaultKind kind);

// Throws the EEvalError of an arithmetic fault with its text.
[[noreturn]] void RaiseFault(TFaultKind kind);
