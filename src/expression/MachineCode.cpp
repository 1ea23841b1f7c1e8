#include "expression/MachineCode.h"

#include <asmjit/x86.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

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
};

// A binary row's x87 column: X87(forward, reversed) or NoX87.
#define STREIFEN_BINARY_X87_X87(forward, reversed)                                            \
  TX87Binary{[](x86::Assembler& a, const x86::Mem& m) { a.forward(m); },                      \
             [](x86::Assembler& a) { a.forward##p(x86::st1); },                               \
             [](x86::Assembler& a, const x86::Mem& m) { a.reversed(m); },                     \
             [](x86::Assembler& a) { a.reversed##p(x86::st1); }}
#define STREIFEN_BINARY_X87_NoX87 TX87Binary{}
// A unary row's or a function's x87 column: X87(code) or NoX87.
#define STREIFEN_UNARY_X87_X87(...) [&] { __VA_ARGS__; }
#define STREIFEN_UNARY_X87_NoX87 nullptr

// Emits the body of the point loop for one fast list, following the depth of the register
// stack: the running value A in st0 and the pushed values below it, the latest in st1.
class TTranslator {
public:
  TTranslator(x86::Assembler& assembler, std::vector<double>& doubles, std::vector<long double>& extended)
      : a(assembler), FDoubles(doubles), FExtended(extended) {}

  // False where the instruction has no translation or the stack would overflow.
  bool Translate(const TFastInstr& in);
  bool Finished() const { return FDepth == 1 && !FPushPending && FMaxDepth <= StackRegisters; }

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

  void Grow(int by) {
    FDepth += by;
    if (FDepth > FMaxDepth) FMaxDepth = FDepth;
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
  void RefuseAt(const Label& refused) { Refusals.push_back({refused, FDepth}); }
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
    switch (guard) {
    case TFastGuard::None: break;
    case TFastGuard::Finite: RefuseUnlessFinite(); break;
    case TFastGuard::BelowTwo63: RefuseUnlessBelowTwo63(); break;
    }
  }
  // A = left op right for one form of a binary row (OperationList.h).
  bool Binary(const TX87Binary& x87, TFastGuard guard, TOperand left, TOperand right, const TFastInstr& in, bool push);
  // A = f(operand) with f the row's code on st0; nullptr: the row has none.
  template <class TEmit> bool Unary(TFastGuard guard, TOperand operand, bool push, TEmit emit) {
    if constexpr (std::is_same_v<TEmit, std::nullptr_t>) {
      return false;
    } else {
      if (operand == TOperand::X) Load(X(), push);
      else StartOnA();
      Guard(guard);  // on X too: the code has no range check of x at its entry
      emit();
      return true;
    }
  }
  // A = A^power by power - 1 multiplications from the left; a loop for the larger powers.
  void Power(std::int32_t power) {
    if (power == 2) {
      a.fmul(x86::st0, x86::st0);  // b * b
      return;
    }
    a.fld(x86::st0);
    Grow(1);
    if (power <= 16) {
      for (std::int32_t k = 1; k < power; ++k) a.fmul(x86::st0, x86::st1);
    } else {
      const Label again = a.newLabel();
      a.mov(Counter, power - 1);
      a.bind(again);
      a.fmul(x86::st0, x86::st1);
      a.dec(Counter);
      a.jnz(again);
    }
    a.fstp(x86::st1);
    Grow(-1);
  }

  x86::Assembler& a;
  std::vector<double>& FDoubles;
  std::vector<long double>& FExtended;
  int FDepth = 0, FMaxDepth = 0;
  bool FPushPending = false;
};

// X op D and D op X load X as A first. Then A op m and m op A take a double m (X or D) as a
// memory operand, and an 80-bit constant T is loaded above A; slot op A finds the slot in
// st1. A right operand that may fail the guard is tested on st0 first.
bool TTranslator::Binary(const TX87Binary& x87, TFastGuard guard, TOperand left, TOperand right,
                         const TFastInstr& in, bool push) {
  if (!x87.Memory || left == TOperand::V || right == TOperand::V) return false;
  if (left != TOperand::A && right != TOperand::A) {
    Load(X(), push);
    if (left == TOperand::X) left = TOperand::A;
    else right = TOperand::A;
  } else {
    StartOnA();
  }
  auto memory = [&](TOperand operand) { return operand == TOperand::X ? X() : Double(in.Number); };
  if (left == TOperand::A) {
    if (right == TOperand::T) {
      a.fld(Constant(in.Value));
      Grow(1);
      x87.Popping(a);
      Grow(-1);
    } else if (!IsConstant(right) && guard != TFastGuard::None) {
      a.fld(memory(right));
      Grow(1);
      Guard(guard);
      x87.Popping(a);
      Grow(-1);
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
  } else {
    x87.MemoryReversed(a, memory(left));
  }
  return true;
}

bool TTranslator::Translate(const TFastInstr& in) {
  bool push = false;
  switch (in.Op) {
  case TFastOp::PushLdX: push = true; [[fallthrough]];
  case TFastOp::LdX: Load(X(), push); break;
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

std::unique_ptr<TMachineCode> TMachineCode::Translate(std::span<const TFastInstr> program) {
  std::unique_ptr<TMachineCode> machine(new TMachineCode);
  CodeHolder code;
  TErrorFlag errors;
  if (code.init(Environment::host()) != kErrorOk) return nullptr;
  code.setErrorHandler(&errors);
  x86::Assembler a(&code);
  TTranslator translator(a, machine->FDoubles, machine->FExtended);

  const Label loop = a.newLabel(), next = a.newLabel(), done = a.newLabel();
  a.test(Count, Count);
  a.jz(done);
  a.xor_(Index, Index);
  a.align(AlignMode::kCode, 16);
  a.bind(loop);
  std::size_t i = 0;
  for (; i < program.size() && program[i].Op != TFastOp::End; ++i)
    if (!translator.Translate(program[i])) return nullptr;
  if (i == program.size() || !translator.Finished()) return nullptr;
  a.fstp(x86::qword_ptr(Values, Index, 3));  // rounded to a double as the control word says
  a.bind(next);
  a.inc(Index);
  a.cmp(Index, Count);
  a.jb(loop);
  a.bind(done);
  a.ret();
  // Each refusal empties the stack it left and stores NaN for its point.
  for (const TTranslator::TRefusal& refusal : translator.Refusals) {
    a.bind(refusal.At);
    for (int k = 0; k < refusal.Depth; ++k) a.fstp(x86::st0);
    a.mov(Scratch, std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
    a.mov(x86::qword_ptr(Values, Index, 3), Scratch);
    a.jmp(next);
  }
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
  machine->FEntry = reinterpret_cast<TEntry>(memory);
  return machine;
}

TMachineCode::~TMachineCode() {
  if (FMemory) VirtMem::release(FMemory, FMemorySize);
}

void TMachineCode::RefuseExecutableMemoryForTests(bool refused) { ExecutableMemoryRefused = refused; }
