#pragma once
// The functions of the term language, one row each. Everything else about a function is
// generated from its row: its token code (ExprNode.h), its fast and checked operations
// (ExprProgram.h), the tokenizer's name lookup and the help texts (FunctionTable.h), and
// the cases of both evaluators. Adding a function means adding one row here.
//
// Row: F(Op, code, "name", "alias", guard, "meaning", value)
//   Op       names the token code tk<Op>, the operations <Op>, <Op>X, Push<Op>X of the fast
//            list and <Op> of the checked list;
//   code     the token code, which is also the node kind (fixed: the tree is a public shape);
//   name     the name typed in a term, lower case; alias a second name or "";
//   guard    what the fast list must see before it may apply the function without faults
//            (None, Finite: an infinity or NaN could turn into a finite value; BelowTwo63: a
//            huge argument gives 0 and would hide a fault);
//   meaning  a short German explanation for the term help;
//   value    an expression of the argument a and the arithmetic m (Elementary's functions
//            are in scope), computed the same way by both evaluators.
#define STREIFEN_FUNCTIONS(F)                                                                   \
  F(Cos, 10, "cos", "", BelowTwo63, "Kosinus (cos)", Cos(a))                                    \
  F(Sin, 11, "sin", "", BelowTwo63, "Sinus (sin)", Sin(a))                                      \
  F(Tg, 12, "tg", "", None, "Tangens (tan)", m.Tan(a))                                          \
  F(Ctg, 13, "ctg", "", None, "Kotangens (cot)", CtgWith(a, m))                                 \
  F(Abs, 14, "abs", "", None, "Betrag |x|", Abs(a))                                             \
  F(Sign, 15, "sgn", "sign", Finite, "Vorzeichen (-1, 0 oder 1)", SignWith(a, m))               \
  F(Sqrt, 16, "sqrt", "", None, "Quadratwurzel", m.Sqrt(a))                                     \
  F(Ln, 17, "ln", "", None, "natürlicher Logarithmus", m.Ln(a))                                 \
  F(Exp, 18, "exp", "", None, "Exponentialfunktion e hoch x", m.Exp(a))                         \
  F(Arcsin, 19, "arcsin", "", None, "Arkussinus (arcsin)", ArcSinWith(a, m))                    \
  F(Arccos, 20, "arccos", "", None, "Arkuskosinus (arccos)", ArcCosWith(a, m))                  \
  F(Arctg, 21, "arctg", "", Finite, "Arkustangens (arctan)", ArcTg(a))                          \
  F(Arcctg, 22, "arcctg", "", Finite, "Arkuskotangens (arccot)", ArcCtgWith(a, m))              \
  F(Sh, 23, "sh", "", None, "Sinus hyperbolicus (sinh)", ShWith(a, m))                          \
  F(Ch, 24, "ch", "", None, "Kosinus hyperbolicus (cosh)", ChWith(a, m))                        \
  F(Th, 25, "th", "", None, "Tangens hyperbolicus (tanh)", ThWith(a, m))                        \
  F(Cth, 26, "cth", "", None, "Kotangens hyperbolicus (coth)", CthWith(a, m))                   \
  F(Heaviside, 27, "heaviside", "h", Finite, "Heaviside-Sprungfunktion (0 für x < 0, sonst 1)", \
    HeavisideWith(a, m))
