#pragma once
// The arithmetic operations of the fast list, one row each, as FunctionList.h lists the
// functions. Everything the runners do with an operation comes from its row: its fast
// operations (ExprProgram.h), which node it computes and from which operands (the compiler,
// through OperationTable.h), and the cases of the point runner (FastEvaluator.cpp), the block
// runner (BlockEvaluator.cpp), the machine code (MachineCode.cpp) and, for the binary ones,
// the checked list. A new operation or a new refusal rule is one row here; only where the
// compiler chooses the operation for a node (ExprProgram.cpp) and, for a new operator, in
// the tokenizer and the parser, is there more to write.
//
// Binary row: B(Op, token, order, guard, x87, value)
//   Op     names the checked operation <Op> and the fast operations of its forms below;
//   token  the node kind it computes;
//   order  Commutes where l op r and r op l have the same bits, so that an operand on the
//          left takes the forward forms and there are no reversed ones; else Ordered;
//   guard  what the right operand must pass before the fast list may apply the operation
//          without hiding a fault (see FastGuard.h); only an Ordered operation can have one;
//   x87    X87(forward, reversed): the unit's instructions (asmjit's names) for l op r and
//          r op l with the right operand in memory, whose forms on st1 and st0 that pop end
//          in p; NoX87: terms with it keep the block runner;
//   value  an expression of the operands l, r and the arithmetic m (Elementary::TPlainArith
//          for the fast list, the classifying one for the checked list).
#define STREIFEN_BINARY_OPERATIONS(B)                             \
  B(Add, tkPlus, Commutes, None, X87(fadd, fadd), m.Add(l, r))    \
  B(Sub, tkMinus, Ordered, None, X87(fsub, fsubr), m.Sub(l, r))   \
  B(Mul, tkMul, Commutes, None, X87(fmul, fmul), m.Mul(l, r))     \
  B(Div, tkDiv, Ordered, Finite, X87(fdiv, fdivr), m.Div(l, r))

// Unary row: U(Op, forms, guard, x87, value)
//   Op     names the fast operations <Op> (A = f(A)) and, with the forms OnAOrX, <Op>X
//          (A = f(X)) and Push<Op>X; forms OnA has the first alone;
//   guard  what the operand must pass, as for the functions;
//   x87    X87(code): the machine code's instructions on st0, as for the functions; NoX87;
//   value  an expression of the operand a, the fast instruction in and the arithmetic m.
// Negation, and the powers with a literal exponent that the compiler tells apart: 2 up to
// the sequential bound (PowN, count in Index), 0 (Pow0: 1, refused for a non-finite base,
// which 1 would hide), larger integers (PowBig) and all others (PowReal), both in Value.
#define STREIFEN_UNARY_OPERATIONS(U)                                                                   \
  U(Neg, OnAOrX, None, X87(a.fchs()), -a)                                                              \
  U(PowN, OnAOrX, None, X87(Power(in.Index)), PowerSequential(a, in.Index))                            \
  U(Pow0, OnA, Finite, X87(a.fstp(x86::st0), a.fld1()), 1.0L)                                          \
  U(PowBig, OnA, None, NoX87, PowerIntWith(a, static_cast<long long>(in.Value), m))                    \
  U(PowReal, OnA, None, NoX87, PowerRealWith(a, in.Value, m))

// The fast operations of all rows, the functions' included, each in one form:
//   STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right): op is A = left Op right;
//   STREIFEN_UNARY_FORM(op, Op, guard, x87, operand): op is A = Op(operand);
//   STREIFEN_PUSHED_FORM(pushed, op): pushed is S0 = A, then op; it comes right before op.
// Operands are the TOperand names (FastGuard.h). A binary row has <Op>X, <Op>V, <Op>D, <Op>T
// (A = A op src), <Op>S0, <Op>M (A = slot op A) and X<Op>D (A = X op D); an Ordered one also
// R<Op>X, R<Op>V, R<Op>D, R<Op>T (A = src op A) and D<Op>X (A = D op X). Define the three
// macros, expand STREIFEN_FAST_FORMS, undefine them.
#define STREIFEN_FAST_FORMS                                  \
  STREIFEN_BINARY_OPERATIONS(STREIFEN_BINARY_ROW_FORMS)      \
  STREIFEN_UNARY_OPERATIONS(STREIFEN_UNARY_ROW_FORMS)        \
  STREIFEN_FUNCTIONS(STREIFEN_FUNCTION_ROW_FORMS)

#define STREIFEN_BINARY_ROW_FORMS(Op, token, order, guard, x87, ...)                                \
  STREIFEN_BINARY_FORM(Op##X, Op, guard, x87, A, X)                                                 \
  STREIFEN_BINARY_FORM(Op##V, Op, guard, x87, A, V)                                                 \
  STREIFEN_BINARY_FORM(Op##D, Op, guard, x87, A, D)                                                 \
  STREIFEN_BINARY_FORM(Op##T, Op, guard, x87, A, T)                                                 \
  STREIFEN_BINARY_FORM(Op##S0, Op, guard, x87, S0, A)                                               \
  STREIFEN_BINARY_FORM(Op##M, Op, guard, x87, M, A)                                                 \
  STREIFEN_PUSHED_FORM(PushX##Op##D, X##Op##D)                                                      \
  STREIFEN_BINARY_FORM(X##Op##D, Op, guard, x87, X, D)                                              \
  STREIFEN_IF_##order(STREIFEN_BINARY_FORM(R##Op##X, Op, guard, x87, X, A)                          \
                      STREIFEN_BINARY_FORM(R##Op##V, Op, guard, x87, V, A)                          \
                      STREIFEN_BINARY_FORM(R##Op##D, Op, guard, x87, D, A)                          \
                      STREIFEN_BINARY_FORM(R##Op##T, Op, guard, x87, T, A)                          \
                      STREIFEN_PUSHED_FORM(PushD##Op##X, D##Op##X)                                  \
                      STREIFEN_BINARY_FORM(D##Op##X, Op, guard, x87, D, X))

#define STREIFEN_UNARY_ROW_FORMS(Op, forms, guard, x87, ...)                                        \
  STREIFEN_UNARY_FORM(Op, Op, guard, x87, A)                                                        \
  STREIFEN_IF_##forms(STREIFEN_PUSHED_FORM(Push##Op##X, Op##X)                                      \
                      STREIFEN_UNARY_FORM(Op##X, Op, guard, x87, X))

#define STREIFEN_FUNCTION_ROW_FORMS(Op, code, name, alias, guard, x87, ...)                         \
  STREIFEN_UNARY_ROW_FORMS(Op, OnAOrX, guard, x87)

// Picks the first of two by a row's order or forms.
#define STREIFEN_PICK_Ordered(first, second) first
#define STREIFEN_PICK_Commutes(first, second) second
#define STREIFEN_PICK_OnAOrX(first, second) first
#define STREIFEN_PICK_OnA(first, second) second
#define STREIFEN_IF_Ordered(...) __VA_ARGS__
#define STREIFEN_IF_Commutes(...)
#define STREIFEN_IF_OnAOrX(...) __VA_ARGS__
#define STREIFEN_IF_OnA(...)
