#pragma once
// Whether a term is odd or even by its structure, read from the evaluator's checked list.
//
// Odd means f(-x) = -f(x) wherever f is defined, and f defined at -x exactly where at x; even
// likewise with f(-x) = f(x). The rules are conservative: where one is not sure, the term has
// no parity. An odd term over opposite bounds has the integral 0 wherever the integral exists.

class TExprProgram;

enum class TParity { None, Even, Odd };

// The parity of the term, x being its first variable; None for any other variable.
TParity TermParity(const TExprProgram& program);
