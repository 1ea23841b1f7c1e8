#pragma once
// The functions of the term language, one row each. Everything else about a function is
// generated from its row: its token code (ExprNode.h), its fast and checked operations
// (ExprProgram.h), the tokenizer's name lookup and the help texts (FunctionTable.h), and
// the cases of the checked list and of the fast list's runners, machine code included (with
// the arithmetic operations' forms, OperationList.h). Adding a function means adding one
// row here.
//
// Row: F(Op, code, "name", "alias", guard, x87, "meaning", value)
//   Op       names the token code tk<Op>, the operations <Op>, <Op>X, Push<Op>X of the fast
//            list and <Op> of the checked list;
//   code     the token code, which is also the node kind (fixed: the tree is a public shape);
//   name     the name typed in a term, lower case; alias a second name or "";
//   guard    what the fast list must see before it may apply the function without faults
//            (None, Finite: an infinity or NaN could turn into a finite value; BelowTwo63: a
//            huge argument gives 0 and would hide a fault; see FastGuard.h);
//   x87      X87(code): the machine code's instructions for it on st0, as the fast list's C++
//            compiles to them (code in the translator of MachineCode.cpp, with the assembler
//            a); NoX87: terms with it keep the block runner;
//   meaning  a short German explanation for the term help;
//   value    an expression of the argument a and the arithmetic m (Elementary's functions
//            are in scope), computed the same way by both evaluators.
#define STREIFEN_FUNCTIONS(F)                                                                          \
  F(Cos, 10, "cos", "", BelowTwo63, NoX87, "Kosinus (cos)", Cos(a))                                    \
  F(Sin, 11, "sin", "", BelowTwo63, NoX87, "Sinus (sin)", Sin(a))                                      \
  F(Tg, 12, "tg", "", None, NoX87, "Tangens (tan)", m.Tan(a))                                          \
  F(Ctg, 13, "ctg", "", None, NoX87, "Kotangens (cot)", CtgWith(a, m))                                 \
  F(Abs, 14, "abs", "", None, X87(a.fabs()), "Betrag |x|", Abs(a))                                     \
  F(Sign, 15, "sgn", "sign", Finite, NoX87, "Vorzeichen (-1, 0 oder 1)", SignWith(a, m))               \
  F(Sqrt, 16, "sqrt", "", None, X87(a.fsqrt()), "Quadratwurzel", m.Sqrt(a))                            \
  F(Ln, 17, "ln", "", None, NoX87, "natürlicher Logarithmus", m.Ln(a))                                 \
  F(Exp, 18, "exp", "", None, NoX87, "Exponentialfunktion e hoch x", m.Exp(a))                         \
  F(Arcsin, 19, "arcsin", "", None, NoX87, "Arkussinus (arcsin)", ArcSinWith(a, m))                    \
  F(Arccos, 20, "arccos", "", None, NoX87, "Arkuskosinus (arccos)", ArcCosWith(a, m))                  \
  F(Arctg, 21, "arctg", "", Finite, NoX87, "Arkustangens (arctan)", ArcTg(a))                          \
  F(Arcctg, 22, "arcctg", "", Finite, NoX87, "Arkuskotangens (arccot)", ArcCtgWith(a, m))              \
  F(Sh, 23, "sh", "", None, NoX87, "Sinus hyperbolicus (sinh)", ShWith(a, m))                          \
  F(Ch, 24, "ch", "", None, NoX87, "Kosinus hyperbolicus (cosh)", ChWith(a, m))                        \
  F(Th, 25, "th", "", None, NoX87, "Tangens hyperbolicus (tanh)", ThWith(a, m))                        \
  F(Cth, 26, "cth", "", None, NoX87, "Kotangens hyperbolicus (coth)", CthWith(a, m))                   \
  F(Heaviside, 27, "heaviside", "h", Finite, NoX87, "Heaviside-Sprungfunktion (0 für x < 0, sonst 1)", \
    HeavisideWith(a, m))
