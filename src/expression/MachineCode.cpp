#include "expression/MachineCode.h"

#include <asmjit/x86.h>

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "expression/ExprProgram.h"
#include "expression/FastGuard.h"
#include "expression/OperationTable.h"
#include "platform/FloatEnvironment.h" // System V x86-64, checked at compile time: the entry's registers

namespace {

using namespace asmjit;

std::atomic<bool> ExecutableMemoryRefused = false;

// Remembers that some instruction could not be encoded.
class TErrorFlag final : public ErrorHandler {
public:
  void handleError(Error, const char*, BaseEmitter*) override { Failed = true; }
  bool Failed = false;
};

// The registers of the entry: points, count, values, doubles, extended; and the point's index.
const x86::Gp Points = x86::rdi, Count = x86::rsi, Values = x86::rdx, Doubles = x86::rcx, Extended = x86::r8,
              Index = x86::rax, Scratch = x86::r9;
const x86::Gp Counter = x86::r10d;

constexpr int StackRegisters = 8;

// The unit's instructions of a binary operation: with the right operand a double in memory,
// and on st1 and st0, popping st0 (st1 = st1 op st0); each also reversed (r op l).
struct TX87Binary {
  void (*Memory)(x86::Assembler&, const x86::Mem&) = nullptr;
  void (*Popping)(x86::Assembler&) = nullptr;
  void (*MemoryReversed)(x86::Assembler&, const x86::Mem&) = nullptr;
  void (*PoppingReversed)(x86::Assembler&) = nullptr;
  // st0 = st0 op st(i), and st0 = st(i) op st0.
  void (*Register)(x86::Assembler&, std::uint32_t) = nullptr;
  void (*RegisterReversed)(x86::Assembler&, std::uint32_t) = nullptr;
};

// A binary row's x87 column: X87(forward, reversed) or NoX87.
#define STREIFEN_BINARY_X87_X87(forward, reversed)                                            \
  TX87Binary{[](x86::Assembler& a, const x86::Mem& m) { a.forward(m); },                      \
             [](x86::Assembler& a) { a.forward##p(x86::st1); },                               \
             [](x86::Assembler& a, const x86::Mem& m) { a.reversed(m); },                     \
             [](x86::Assembler& a) { a.reversed##p(x86::st1); },                              \
             [](x86::Assembler& a, std::uint32_t i) { a.forward(x86::st0, x86::st(i)); },     \
             [](x86::Assembler& a, std::uint32_t i) { a.reversed(x86::st0, x86::st(i)); }}
#define STREIFEN_BINARY_X87_NoX87 TX87Binary{}
// A unary row's or a function's x87 column: X87(code) or NoX87.
#define STREIFEN_UNARY_X87_X87(...) [&] { __VA_ARGS__; }
#define STREIFEN_UNARY_X87_NoX87 nullptr

// Whether a fast operation reads x as an operand (the powers of x apart, which the plan counts
// by their exponent).
bool ReadsX(TFastOp op) {
  switch (op) {
  case TFastOp::LdX:
  case TFastOp::PushLdX: return true;
#define STREIFEN_PUSHED_FORM(pushed, op) \
  case TFastOp::pushed:                  \
    [[fallthrough]];
#define STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right) \
  case TFastOp::op: return TOperand::left == TOperand::X || TOperand::right == TOperand::X;
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand) \
  case TFastOp::op: return TOperand::operand == TOperand::X;
    STREIFEN_FAST_FORMS
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
  default: return false;
  }
}

bool IsPowerOfX(TFastOp op) { return op == TFastOp::PowNX || op == TFastOp::PushPowNX; }

// What a point keeps on the register stack below the values of the fast list: x, where it is
// read more than once, and the powers of x, where the term has several or one more than once:
// they are computed once per point, x^k from x^j by k - j multiplications from the left, which
// is how the fast list computes x^k (so each has the same bits), and each is read from its
// register. The deepest first.
struct TResident {
  std::int32_t Power;  // 1 for x itself
  int Uses;            // reads of it still to come
};

std::vector<TResident> PlanResidents(std::span<const TFastInstr> program) {
  int xUses = 0, powerUses = 0;
  std::vector<std::pair<std::int32_t, int>> powers;  // exponent, reads
  for (const TFastInstr& in : program) {
    if (IsPowerOfX(in.Op)) {
      ++powerUses;
      auto found = std::find_if(powers.begin(), powers.end(), [&](const auto& p) { return p.first == in.Index; });
      if (found == powers.end()) powers.emplace_back(in.Index, 1);
      else ++found->second;
    } else if (ReadsX(in.Op)) {
      ++xUses;
    }
  }
  const bool sharedPowers = powers.size() >= 2 || powerUses > static_cast<int>(powers.size());
  std::vector<TResident> residents;
  if (sharedPowers) {
    // x stays where other operations read it; otherwise it waits below the powers to be popped.
    residents.push_back({1, xUses});
    std::sort(powers.begin(), powers.end());
    for (const auto& [power, uses] : powers) residents.push_back({power, uses});
  } else if (xUses + powerUses >= 2) {
    // Without shared powers a power of x is multiplied from x's register.
    residents.push_back({1, xUses + powerUses});
  }
  return residents;
}

// Which guards cannot refuse at a finite x: an upper bound b on |v| < 2^b for each value of
// the fast list, given |x| < 2^1024, from sums, differences, products and integral powers of x
// and constants (with a step of rounding to spare); a quotient or a function's value has none.
// A Finite guard on a bounded operand, below the 80-bit range, and a BelowTwo63 guard on one
// below 2^63 always pass, so code for blocks of finite points leaves them out.
// Why this is exact: docs/exactness.md, "Fast evaluation and machine code".
constexpr int Unbounded = 1 << 24;

int BoundOf(long double value) {
  if (value == 0) return -20000;
  if (!std::isfinite(value)) return Unbounded;
  int exponent = 0;
  std::frexp(std::fabs(value), &exponent);  // |value| < 2^exponent
  return exponent;
}

int BinaryBound(std::string_view op, int l, int r) {
  if (l >= Unbounded || r >= Unbounded || op == "Div") return Unbounded;
  if (op == "Mul") return std::min(l + r + 1, Unbounded);
  return std::max(l, r) + 2;  // Add, Sub
}

int UnaryBound(std::string_view op, int a, const TFastInstr& in) {
  if (op == "Pow0") return 1;
  if (a >= Unbounded) return Unbounded;
  if (op == "Neg" || op == "Abs") return a;
  if (op == "PowN") return static_cast<int>(std::min<long long>(static_cast<long long>(a + 1) * in.Index, Unbounded));
  return Unbounded;
}

bool GuardHolds(TFastGuard guard, int bound) {
  switch (guard) {
  case TFastGuard::None: return true;
  case TFastGuard::Finite: return bound <= 16383;
  case TFastGuard::BelowTwo63: return bound <= 63;
  }
  return false;
}

// For each instruction of the fast list, whether it has a guard and that guard passes for
// every finite x.
std::vector<bool> GuardsThatHold(std::span<const TFastInstr> program) {
  std::vector<bool> holds(program.size(), false);
  std::vector<int> pushed;
  int A = Unbounded;
  for (std::size_t i = 0; i < program.size(); ++i) {
    const TFastInstr& in = program[i];
    auto operand = [&](TOperand o) {
      switch (o) {
      case TOperand::A: return A;
      case TOperand::X: return 1024;
      case TOperand::V: return Unbounded;
      case TOperand::D: return BoundOf(in.Number);
      case TOperand::T: return BoundOf(in.Value);
      case TOperand::S0:
      case TOperand::M: {
        if (pushed.empty()) return Unbounded;
        const int slot = pushed.back();
        pushed.pop_back();
        return slot;
      }
      }
      return Unbounded;
    };
    switch (in.Op) {
    case TFastOp::PushLdX: pushed.push_back(A); [[fallthrough]];
    case TFastOp::LdX: A = 1024; break;
    case TFastOp::PushLdD: pushed.push_back(A); [[fallthrough]];
    case TFastOp::LdD: A = BoundOf(in.Number); break;
    case TFastOp::PushLdT: pushed.push_back(A); [[fallthrough]];
    case TFastOp::LdT: A = BoundOf(in.Value); break;
    case TFastOp::PushLdV: pushed.push_back(A); [[fallthrough]];
    case TFastOp::LdV: A = Unbounded; break;
    case TFastOp::PushS0:
    case TFastOp::PushM: pushed.push_back(A); break;
#define STREIFEN_PUSHED_FORM(pushed_, op) \
  case TFastOp::pushed_:                  \
    pushed.push_back(A);                  \
    [[fallthrough]];
#define STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right) \
  case TFastOp::op: {                                         \
    const int l = operand(TOperand::left);                    \
    const int r = operand(TOperand::right);                   \
    holds[i] = TFastGuard::guard != TFastGuard::None && GuardHolds(TFastGuard::guard, r); \
    A = BinaryBound(#Op, l, r);                               \
    break;                                                    \
  }
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand_) \
  case TFastOp::op: {                                     \
    const int a = operand(TOperand::operand_);            \
    holds[i] = TFastGuard::guard != TFastGuard::None && GuardHolds(TFastGuard::guard, a); \
    A = UnaryBound(#Op, a, in);                           \
    break;                                                \
  }
      STREIFEN_FAST_FORMS
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
    case TFastOp::End: break;
    }
  }
  return holds;
}

// Emits the body of the point loop for one fast list, following the depth of the register
// stack: the running value A in st0 and the pushed values below it, the latest in st1; below
// them the residents (PlanResidents), the latest planned on top.
class TTranslator {
public:
  // holding: for code that only sees finite points, the guards that pass at every finite x
  // (GuardsThatHold), which it leaves out; nullptr keeps every guard.
  TTranslator(x86::Assembler& assembler, std::vector<double>& doubles, std::vector<long double>& extended,
              std::vector<TResident> residents, const std::vector<bool>* holding)
      : a(assembler), FDoubles(doubles), FExtended(extended), FPlanned(std::move(residents)), FHolding(holding) {}

  // Loads x and computes the residents, at the start of each point.
  void Start();
  // False where the instruction has no translation or the stack would overflow.
  bool Translate(const TFastInstr& in);
  bool Finished() const { return FDepth == 1 && !FPushPending && FMaxDepth <= StackRegisters; }
  // After the result was stored: pops the residents left.
  void End() {
    for (std::size_t k = 0; k < FResidents.size(); ++k) a.fstp(x86::st0);
  }

  // Where each refusal jumps: the point is refused with this many values on the stack.
  struct TRefusal {
    Label At;
    int Depth;
  };
  std::vector<TRefusal> Refusals;

private:
  x86::Mem X() const { return x86::qword_ptr(Points, Index, 3); }
  x86::Mem Double(double number) {
    FDoubles.push_back(number);
    return x86::qword_ptr(Doubles, static_cast<std::int32_t>((FDoubles.size() - 1) * sizeof(double)));
  }
  x86::Mem Constant(long double value) {
    FExtended.push_back(value);
    return x86::tword_ptr(Extended, static_cast<std::int32_t>((FExtended.size() - 1) * sizeof(long double)));
  }

  int Stack() const { return FDepth + static_cast<int>(FResidents.size()); }
  void Grow(int by) {
    FDepth += by;
    if (Stack() > FMaxDepth) FMaxDepth = Stack();
  }

  // The resident of a power of x (1: x), or -1.
  int ResidentOf(std::int32_t power) const {
    for (std::size_t j = 0; j < FResidents.size(); ++j)
      if (FResidents[j].Power == power) return static_cast<int>(j);
    return -1;
  }
  std::uint32_t RegisterOf(int resident) const {
    return static_cast<std::uint32_t>(FDepth + static_cast<int>(FResidents.size()) - 1 - resident);
  }
  // Counts one read of the resident; true where it is its last and the resident lies right
  // below the depth given, on top of the others, so that the read may take it off the stack.
  bool LastRead(int resident, int depth) {
    const bool last = --FResidents[static_cast<std::size_t>(resident)].Uses == 0;
    return last && resident + 1 == static_cast<int>(FResidents.size()) && FDepth == depth;
  }

  // Before an instruction that puts a new value on the stack: a pending push keeps A below
  // it; otherwise the new value replaces A (only the first instruction finds none).
  void StartLoad(bool push) {
    if (!push && !FPushPending && FDepth > 0) {
      a.fstp(x86::st0);
      Grow(-1);
    }
    FPushPending = false;
  }
  // Before an instruction that reads A: a pending push keeps a copy of A below it.
  void StartOnA() {
    if (FPushPending) {
      a.fld(x86::st0);
      Grow(1);
      FPushPending = false;
    }
  }
  void Load(const x86::Mem& from, bool push) {
    StartLoad(push);
    a.fld(from);
    Grow(1);
  }
  // A new value from a resident: its register copied, or at its last read the resident itself,
  // where it lies on top (nothing to keep above it) or right below A that a push keeps.
  void LoadResident(int resident, bool push, bool mayTake = true) {
    const bool pushed = push || FPushPending;
    StartLoad(push);
    const bool last = LastRead(resident, pushed ? 1 : 0) && mayTake;
    if (last && !pushed) {
      FResidents.pop_back();
      Grow(1);
      return;
    }
    if (last) {
      a.fxch(x86::st1);  // the resident becomes A, A the latest pushed value
      FResidents.pop_back();
      Grow(1);
      return;
    }
    a.fld(x86::st(RegisterOf(resident)));
    Grow(1);
  }
  void LoadX(bool push) {
    const int x = ResidentOf(1);
    if (x >= 0) LoadResident(x, push);
    else Load(X(), push);
  }
  // A = A * x count times, x from its register (a resident).
  void MultiplyByX(std::int32_t count) {
    const int x = ResidentOf(1);
    auto multiply = [&] { a.fmul(x86::st0, x86::st(RegisterOf(x))); };
    if (count <= 16) {
      for (std::int32_t k = 0; k < count; ++k) multiply();
      return;
    }
    const Label again = a.newLabel();
    a.mov(Counter, count);
    a.bind(again);
    multiply();
    a.dec(Counter);
    a.jnz(again);
  }
  void RefuseAt(const Label& refused) { Refusals.push_back({refused, Stack()}); }
  // Refuses the point unless st0 is finite: st0 - st0 is 0 for a finite value and NaN for
  // an infinity or a NaN, which compares unordered with itself. Nobody reads the invalid
  // operation that inf - inf flags.
  void RefuseUnlessFinite() {
    a.fld(x86::st0);
    Grow(1);
    a.fsub(x86::st0, x86::st0);
    a.fucomip(x86::st0);
    Grow(-1);
    const Label refused = a.newLabel();
    a.jp(refused);
    RefuseAt(refused);
  }
  // Refuses the point unless |st0| < 2^63: the comparison of 2^63 with |st0| is "above"
  // only then; equal, below and unordered (NaN) refuse.
  void RefuseUnlessBelowTwo63() {
    a.fld(x86::st0);
    Grow(1);
    a.fabs();
    a.fld(Double(static_cast<double>(Elementary::Two63)));
    Grow(1);
    a.fucomip(x86::st1);
    Grow(-1);
    a.fstp(x86::st0);  // leaves the flags alone
    Grow(-1);
    const Label refused = a.newLabel();
    a.jbe(refused);
    RefuseAt(refused);
  }
  // Refuses the point unless st0 passes guard, as Passes tests it.
  void Guard(TFastGuard guard) {
    if (FGuardHolds) return;
    switch (guard) {
    case TFastGuard::None: break;
    case TFastGuard::Finite: RefuseUnlessFinite(); break;
    case TFastGuard::BelowTwo63: RefuseUnlessBelowTwo63(); break;
    }
  }
  // A = A op r for a right operand r that may fail the guard: r loaded above A and tested.
  template <class TLoad> void TestedRight(const TX87Binary& x87, TFastGuard guard, TLoad load) {
    load();
    Grow(1);
    Guard(guard);
    x87.Popping(a);
    Grow(-1);
  }
  // An operation of A and the resident x: at x's last read, with x right below A, the popping
  // form leaves the result in x's register; otherwise the form on st0 and x's register.
  void OnX(int x, void (*popping)(x86::Assembler&), void (*onRegister)(x86::Assembler&, std::uint32_t)) {
    if (LastRead(x, 1)) {
      popping(a);
      FResidents.pop_back();
    } else {
      onRegister(a, RegisterOf(x));
    }
  }
  // A = left op right for one form of a binary row (OperationList.h).
  bool Binary(const TX87Binary& x87, TFastGuard guard, TOperand left, TOperand right, const TFastInstr& in, bool push);
  // A = f(operand) with f the row's code on st0; nullptr: the row has none.
  template <class TEmit> bool Unary(TFastGuard guard, TOperand operand, bool push, TEmit emit) {
    if constexpr (std::is_same_v<TEmit, std::nullptr_t>) {
      return false;
    } else {
      if (operand == TOperand::X) LoadX(push);
      else StartOnA();
      Guard(guard);  // on X too: the code has no range check of x at its entry
      emit();
      return true;
    }
  }
  // A = x^power: the resident, or x multiplied power - 1 times from the left, by x's register.
  void PowerOfX(std::int32_t power, bool push) {
    const int resident = ResidentOf(power);
    if (resident >= 0) {
      LoadResident(resident, push);
      return;
    }
    const int x = ResidentOf(1);
    if (x < 0) {
      // x read once: loaded, then multiplied on the stack.
      Load(X(), push);
      Power(power);
      return;
    }
    // x stays for the multiplications that follow the copy.
    LoadResident(x, push, false);
    MultiplyByX(power - 1);
  }
  // A = A^power by power - 1 multiplications from the left; a loop for the larger powers.
  // The last multiplication takes the base off the stack (b * a and a * b have the same bits).
  void Power(std::int32_t power) {
    if (power == 2) {
      a.fmul(x86::st0, x86::st0);  // b * b
      return;
    }
    a.fld(x86::st0);
    Grow(1);
    if (power <= 16) {
      for (std::int32_t k = 2; k < power; ++k) a.fmul(x86::st0, x86::st1);
      a.fmulp(x86::st1);
    } else {
      const Label again = a.newLabel();
      a.mov(Counter, power - 1);
      a.bind(again);
      a.fmul(x86::st0, x86::st1);
      a.dec(Counter);
      a.jnz(again);
      a.fstp(x86::st1);
    }
    Grow(-1);
  }

  x86::Assembler& a;
  std::vector<double>& FDoubles;
  std::vector<long double>& FExtended;
  std::vector<TResident> FPlanned;
  std::vector<TResident> FResidents;  // on the stack now, the deepest first
  const std::vector<bool>* FHolding;
  std::size_t FNext = 0;     // the instruction's place in the fast list
  bool FGuardHolds = false;  // the current instruction's guard is left out
  int FDepth = 0, FMaxDepth = 0;
  bool FPushPending = false;
};

void TTranslator::Start() {
  if (FPlanned.empty()) return;
  a.fld(X());
  FResidents.push_back(FPlanned[0]);
  Grow(0);
  for (std::size_t j = 1; j < FPlanned.size(); ++j) {
    // x^k from the power below it: its copy, multiplied by x.
    a.fld(x86::st0);
    const std::int32_t from = FResidents.back().Power;
    FResidents.push_back(FPlanned[j]);
    Grow(0);
    MultiplyByX(FPlanned[j].Power - from);
  }
}

// X op D and D op X load X as A first. Then A op m and m op A take a double m (X or D) as a
// memory operand or x from its register, and an 80-bit constant T is loaded above A; slot op A
// finds the slot in st1. A right operand that may fail the guard is tested on st0 first. At x's
// last read, with x right below A, the popping form takes it off the stack.
bool TTranslator::Binary(const TX87Binary& x87, TFastGuard guard, TOperand left, TOperand right,
                         const TFastInstr& in, bool push) {
  if (!x87.Memory || left == TOperand::V || right == TOperand::V) return false;
  if (left != TOperand::A && right != TOperand::A) {
    LoadX(push);
    if (left == TOperand::X) left = TOperand::A;
    else right = TOperand::A;
  } else {
    StartOnA();
  }
  const int x = ResidentOf(1);
  auto memory = [&](TOperand operand) { return operand == TOperand::X ? X() : Double(in.Number); };
  if (left == TOperand::A) {
    if (right == TOperand::T) {
      a.fld(Constant(in.Value));
      Grow(1);
      x87.Popping(a);
      Grow(-1);
    } else if (right == TOperand::X && x >= 0 && guard != TFastGuard::None) {
      LastRead(x, -1);  // the copy is tested, x stays
      TestedRight(x87, guard, [&] { a.fld(x86::st(RegisterOf(x))); });
    } else if (right == TOperand::X && x >= 0) {
      // st1 = st0 op st1 is A op x, in x's register.
      OnX(x, x87.PoppingReversed, x87.Register);
    } else if (!IsConstant(right) && guard != TFastGuard::None) {
      TestedRight(x87, guard, [&] { a.fld(memory(right)); });
    } else {
      x87.Memory(a, memory(right));
    }
    return true;
  }
  Guard(guard);  // the right operand is A
  if (left == TOperand::S0 || left == TOperand::M) {
    x87.Popping(a);  // the slot is st1
    Grow(-1);
  } else if (left == TOperand::T) {
    a.fld(Constant(in.Value));
    Grow(1);
    x87.PoppingReversed(a);
    Grow(-1);
  } else if (left == TOperand::X && x >= 0) {
    // st1 = st1 op st0 is x op A, in x's register.
    OnX(x, x87.Popping, x87.RegisterReversed);
  } else {
    x87.MemoryReversed(a, memory(left));
  }
  return true;
}

bool TTranslator::Translate(const TFastInstr& in) {
  FGuardHolds = FHolding && FNext < FHolding->size() && (*FHolding)[FNext];
  ++FNext;
  if (IsPowerOfX(in.Op)) {
    PowerOfX(in.Index, in.Op == TFastOp::PushPowNX);
    return FMaxDepth <= StackRegisters;
  }
  bool push = false;
  switch (in.Op) {
  case TFastOp::PushLdX: push = true; [[fallthrough]];
  case TFastOp::LdX: LoadX(push); break;
  case TFastOp::PushLdD: push = true; [[fallthrough]];
  case TFastOp::LdD: Load(Double(in.Number), push); break;
  case TFastOp::PushLdT: push = true; [[fallthrough]];
  case TFastOp::LdT: Load(Constant(in.Value), push); break;
  case TFastOp::PushS0:
  case TFastOp::PushM:
    StartOnA();  // two pushes in a row keep two copies
    FPushPending = true;
    break;
#define STREIFEN_PUSHED_FORM(pushed, op)                                                      \
  case TFastOp::pushed:                                                                       \
    push = true;                                                                              \
    [[fallthrough]];
#define STREIFEN_BINARY_FORM(op, Op, guard, x87, left, right)                                             \
  case TFastOp::op:                                                                                       \
    if (!Binary(STREIFEN_BINARY_X87_##x87, TFastGuard::guard, TOperand::left, TOperand::right, in, push)) \
      return false;                                                                                       \
    break;
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand)                                            \
  case TFastOp::op:                                                                                 \
    if (!Unary(TFastGuard::guard, TOperand::operand, push, STREIFEN_UNARY_X87_##x87)) return false; \
    break;
    STREIFEN_FAST_FORMS
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
  default: return false;  // other variables; End is not translated
  }
  return FMaxDepth <= StackRegisters;
}

} // namespace

std::unique_ptr<TMachineCode> TMachineCode::Translate(std::span<const TFastInstr> program, std::string* listing) {
  // Where x and the powers held below the values do not fit the eight registers, the term is
  // translated without them.
  if (std::unique_ptr<TMachineCode> machine = Translate(program, true, listing)) return machine;
  if (PlanResidents(program).empty()) return nullptr;
  return Translate(program, false, listing);
}

std::unique_ptr<TMachineCode> TMachineCode::Translate(std::span<const TFastInstr> program, bool holdPowers,
                                                      std::string* listing) {
  std::unique_ptr<TMachineCode> machine(new TMachineCode);
  CodeHolder code;
  TErrorFlag errors;
  StringLogger logger;
  if (code.init(Environment::host()) != kErrorOk) return nullptr;
  code.setErrorHandler(&errors);
  if (listing) code.setLogger(&logger);
  x86::Assembler a(&code);
  const std::vector<TResident> residents = holdPowers ? PlanResidents(program) : std::vector<TResident>{};
  const std::vector<bool> holding = GuardsThatHold(program);
  std::vector<TTranslator> translators;
  translators.reserve(2);
  // One loop over all points, and where it leaves out a guard, one for blocks of finite points.
  translators.emplace_back(a, machine->FDoubles, machine->FExtended, residents, nullptr);
  if (std::find(holding.begin(), holding.end(), true) != holding.end())
    translators.emplace_back(a, machine->FDoubles, machine->FExtended, residents, &holding);
  std::vector<Label> entries, nexts;
  for (TTranslator& translator : translators) {
    const Label entry = a.newLabel(), loop = a.newLabel(), next = a.newLabel(), done = a.newLabel();
    entries.push_back(entry);
    nexts.push_back(next);
    a.align(AlignMode::kCode, 16);
    a.bind(entry);
    a.test(Count, Count);
    a.jz(done);
    a.xor_(Index, Index);
    a.align(AlignMode::kCode, 16);
    a.bind(loop);
    translator.Start();
    std::size_t i = 0;
    for (; i < program.size() && program[i].Op != TFastOp::End; ++i)
      if (!translator.Translate(program[i])) return nullptr;
    if (i == program.size() || !translator.Finished()) return nullptr;
    a.fstp(x86::qword_ptr(Values, Index, 3));  // rounded to a double as the control word says
    translator.End();
    a.bind(next);
    a.inc(Index);
    a.cmp(Index, Count);
    a.jb(loop);
    a.bind(done);
    a.ret();
  }
  // Each refusal empties the stack it left and stores NaN for its point.
  for (std::size_t t = 0; t < translators.size(); ++t) {
    for (const TTranslator::TRefusal& refusal : translators[t].Refusals) {
      a.bind(refusal.At);
      for (int k = 0; k < refusal.Depth; ++k) a.fstp(x86::st0);
      a.mov(Scratch, std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
      a.mov(x86::qword_ptr(Values, Index, 3), Scratch);
      a.jmp(nexts[t]);
    }
  }
  if (listing) *listing = logger.data();
  if (errors.Failed || code.flatten() != kErrorOk || code.resolveUnresolvedLinks() != kErrorOk) return nullptr;

  // Pages of the term's own, written while they are readable and writable and then made
  // readable and executable: no page is ever writable and executable at once, and no other
  // term's code shares them, so none runs while its page changes.
  const std::size_t page = VirtMem::info().pageSize;
  const std::size_t size = (code.codeSize() + page - 1) / page * page;
  void* memory = nullptr;
  if (VirtMem::alloc(&memory, size, VirtMem::MemoryFlags::kAccessRW) != kErrorOk) return nullptr;
  machine->FMemory = memory;  // released with machine from here on
  machine->FMemorySize = size;
  if (code.relocateToBase(reinterpret_cast<std::uint64_t>(memory)) != kErrorOk ||
      code.copyFlattenedData(memory, size, CopySectionFlags::kPadTargetBuffer) != kErrorOk)
    return nullptr;
  if (ExecutableMemoryRefused || VirtMem::protect(memory, size, VirtMem::MemoryFlags::kAccessRX) != kErrorOk)
    return nullptr;
  VirtMem::flushInstructionCache(memory, size);
  machine->FEntry = reinterpret_cast<TEntry>(static_cast<char*>(memory) + code.labelOffsetFromBase(entries[0]));
  if (entries.size() > 1)
    machine->FFiniteEntry = reinterpret_cast<TEntry>(static_cast<char*>(memory) + code.labelOffsetFromBase(entries[1]));
  return machine;
}

TMachineCode::~TMachineCode() {
  if (FMemory) VirtMem::release(FMemory, FMemorySize);
}

void TMachineCode::RefuseExecutableMemoryForTests(bool refused) { ExecutableMemoryRefused = refused; }

void TMachineCode::Run(const double* points, std::size_t count, double* values, bool ordered) const noexcept {
  // The code without the guards that hold at finite points, where every point is finite:
  // x - x is 0 exactly for a finite x. Ordered points lie between the first and the last.
  if (FFiniteEntry && ordered && count > 0) {
    if (std::isfinite(points[0]) && std::isfinite(points[count - 1]))
      FFiniteEntry(points, count, values, FDoubles.data(), FExtended.data());
    else
      FEntry(points, count, values, FDoubles.data(), FExtended.data());
    return;
  }
  if (FFiniteEntry) {
    __m128d finite = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
      const __m128d x = _mm_loadu_pd(points + i);
      finite = _mm_and_pd(finite, _mm_cmpeq_pd(_mm_sub_pd(x, x), _mm_setzero_pd()));
    }
    bool all = _mm_movemask_pd(finite) == 3;
    for (; i < count; ++i) all &= std::isfinite(points[i]);
    if (all) {
      FFiniteEntry(points, count, values, FDoubles.data(), FExtended.data());
      return;
    }
  }
  FEntry(points, count, values, FDoubles.data(), FExtended.data());
}
