#pragma once
// TExprProgram: the expression tree compiled once into two flat instruction lists.
//
// The checked list has one instruction per node in the order the evaluation rules give
// (operands left to right, a power's exponent before its base) and classifies every step,
// so its first fault is the one the term reports. The fast list computes the same values
// with fused instructions, the running value in a register and no fault checks, except where
// an operation could turn an infinity or a NaN back into a finite value (divisors, sin and
// cos of huge arguments, arctg, arcctg, sgn, heaviside, x^0). A fault therefore always
// leaves a non-finite result or a refusal, and only then does the checked list run.
// Why this is exact: docs/exactness.md, "Fast evaluation and machine code".
// Neither list recurses, allocates or throws while it runs. A program writes nothing of its
// own while it evaluates: the caller lends the scratch memory (ScratchSize values), so one
// program can evaluate on several threads at once, each with its own scratch.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "expression/ExprNode.h"
#include "expression/MachineCode.h"
#include "expression/OperationList.h"
#include "platform/FloatFault.h"

// Why an evaluation failed: the kind, and for TFaultKind::BadLiteral the literal's text.
struct TEvalFault {
  TFaultKind Kind = TFaultKind::InvalidOp;
  std::string_view Literal;
};

// Fast operations. The running value is A; X is the first variable, kept in a register.
// The loads and pushes move values: Ld<src> is A = src for src X, V (another variable), D (a
// constant a double holds) and T (any other constant); PushS0 keeps A as S0 (the first
// pushed value, in a register), PushM as a later one (spilled to slot Index), and Push<op>
// is S0 = A, then an operation that does not read A. The arithmetic operations and the
// functions come from their rows (OperationList.h, FunctionList.h) in all their forms.
#define STREIFEN_BINARY_FORM(op, ...) op,
#define STREIFEN_UNARY_FORM(op, ...) op,
#define STREIFEN_PUSHED_FORM(pushed, op) pushed,
enum class TFastOp : std::uint8_t {
  LdX, LdV, LdD, LdT,
  PushLdX, PushLdV, PushLdD, PushLdT,
  PushS0, PushM,
  STREIFEN_FAST_FORMS
  End,
};
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
#undef STREIFEN_PUSHED_FORM

// Checked operations: one per node kind (each binary operation and function by its Op), and these.
#define STREIFEN_CHECKED_OPERATION(Op, ...) Op,
enum class TCheckedOp : std::uint8_t {
  Number, Variable, STREIFEN_BINARY_OPERATIONS(STREIFEN_CHECKED_OPERATION) Negate,
  STREIFEN_FUNCTIONS(STREIFEN_CHECKED_OPERATION)
  BadLiteral,       // a literal too large for 80 bits: fails when reached
  BadExponent,      // the same as the exponent of a power, before its base: pushes nothing
  InvalidExponent,  // an exponent of magnitude 2^63 or more, before its base: fails when reached
  PowZero,          // pops the base, pushes 1
  PowOne,           // leaves the base
  PowInt,           // base^Count, Count >= 2
  PowReal,          // base^Value by e^(Value * ln base)
};
#undef STREIFEN_CHECKED_OPERATION

struct TFastInstr {
  TFastOp Op;
  std::int32_t Index = 0;  // variable index, spill slot or power count
  double Number = 0;       // a constant that a double holds exactly
  long double Value = 0;   // any other constant, or a real exponent
};

struct TCheckedInstr {
  TCheckedOp Op = TCheckedOp::Number;
  std::int64_t Count = 0;  // variable index, integral exponent, or for BadLiteral and BadExponent the
                           // position of the literal's text in the program's list
  long double Value = 0;   // constant or real exponent
};

class TExprProgram;

// Working memory of block evaluations on one thread, sized for one program: the running
// values, slot 0 and the spilled slots of a block of points, and the checked list's stack.
class TBlockScratch {
public:
  // Points evaluated together; the registers of a block stay in the first-level cache.
  static constexpr std::size_t BlockSize = 256;
  explicit TBlockScratch(const TExprProgram& program);

private:
  friend class TExprProgram;
  std::vector<long double> FRegisters;
  std::vector<long double> FScalar;
};

class TExprProgram {
public:
  // Compiles a tree that parsed; the tree may be freed afterwards.
  explicit TExprProgram(const TExprNode& tree);

  // Values of scratch memory that an evaluation needs (the checked list's stack, the fast
  // list's spilled pushes; the two never run at once).
  std::size_t ScratchSize() const { return FScratchSize; }

  // The value of the term for the variable values; false with the first fault otherwise.
  // scratch holds at least ScratchSize() values, here and below.
  bool Evaluate(std::span<const long double> values, long double& result, TEvalFault& fault,
                long double* scratch) const noexcept;

  // The fast list alone: vouched false when it cannot vouch for the value (a possible
  // fault, a literal that does not convert, too few values) and the checked list decides.
  long double RunFast(std::span<const long double> values, bool& vouched, long double* scratch) const noexcept;
  // The checked list alone.
  bool RunChecked(std::span<const long double> values, long double& result, TEvalFault& fault,
                  long double* scratch) const noexcept;

  // The term at count points (count <= BlockSize) of the first variable, each the only value
  // of its list, as the sampler needs them: values[i] is the result rounded to a double and
  // defined[i] true, or values[i] 0 and defined[i] false where the evaluation faults or the
  // rounded result lies beyond the double range. Bit for bit what Evaluate gives point by point.
  // ordered: the points ascend or descend (partition ends), so the first and the last bound
  // them all; it saves a scan of the points.
  void EvaluateBlock(const double* points, std::size_t count, double* values, bool* defined,
                     TBlockScratch& scratch, bool ordered = false) const noexcept;
  // Whether EvaluateBlock runs the term as machine code (arithmetic terms of x).
  bool RunsMachineCode() const { return FMachineCode != nullptr; }
  // The machine code's instructions as text, one a line; empty without machine code. For tests.
  std::string MachineCodeListing() const;

  // The checked list and the deepest stack it needs, for interpreters of other kinds of
  // value (the integral's enclosures), which thereby follow the evaluator step by step.
  const std::vector<TCheckedInstr>& CheckedList() const { return FChecked; }
  std::size_t CheckedDepth() const { return FCheckedDepth; }

private:
  void CompileChecked(const TExprNode& tree);
  void CompileFast(const TExprNode& tree);

  std::vector<TCheckedInstr> FChecked;
  std::vector<std::string> FBadLiterals;  // texts of the literals too large for 80 bits
  std::vector<TFastInstr> FFast;          // empty when a literal or an exponent always faults
  std::size_t FVariableCount = 0;         // values the fast list needs: highest index + 1
  bool FCheckXRange = false;              // SinX or CosX present: X must lie below 2^63
  std::size_t FScratchSize = 1;           // the deeper of the checked stack and the spill slots
  std::size_t FCheckedDepth = 1;
  std::size_t FSpillSlots = 0;            // pushed values beyond slot 0 that the fast list spills
  std::shared_ptr<const TMachineCode> FMachineCode;  // the fast list translated, where it can be

  friend class TBlockScratch;
};
