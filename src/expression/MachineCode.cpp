#include "expression/MachineCode.h"

#include <asmjit/x86.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <mutex>

#include "expression/ExprProgram.h"

namespace {

using namespace asmjit;

// One runtime for all translated terms; adding and releasing code is not thread-safe.
struct TCodeStore {
  JitRuntime Runtime;
  std::mutex Lock;
};

// Never destroyed: a program held by a static object may release its code at exit.
TCodeStore& CodeStore() {
  static TCodeStore* const store = new TCodeStore;
  return *store;
}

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
    Refusals.push_back({refused, FDepth});
  }
  // A = f(A) or A = f(X), with f one instruction on st0.
  template <typename TEmit> void Unary(bool ofX, bool push, TEmit emit) {
    if (ofX) Load(X(), push);
    else StartOnA();
    emit();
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
  // A = A op m with a double in memory (X or D). divide: A / m, rdivide: m / A.
  void WithDouble(int offset, const x86::Mem& m, bool checkOperand);
  // A = A op T with an 80-bit constant: loaded above A, combined into A and popped.
  void WithExtended(int offset, long double value);
  // A = slot op A, the slot in st1; the result replaces the slot and A is popped.
  void WithSlot(int offset);

  x86::Assembler& a;
  std::vector<double>& FDoubles;
  std::vector<long double>& FExtended;
  int FDepth = 0, FMaxDepth = 0;
  bool FPushPending = false;
};

// offset: 0 Add, 1 Sub, 2 Mul, 3 Div, 4 RSub, 5 RDiv, as the fast list orders them.
void TTranslator::WithDouble(int offset, const x86::Mem& m, bool checkOperand) {
  StartOnA();
  switch (offset) {
  case 0: a.fadd(m); break;
  case 1: a.fsub(m); break;
  case 2: a.fmul(m); break;
  case 3:
    if (checkOperand) {
      a.fld(m);
      Grow(1);
      RefuseUnlessFinite();
      a.fdivp(x86::st1);  // st1 = st1 / st0
      Grow(-1);
    } else {
      a.fdiv(m);
    }
    break;
  case 4: a.fsubr(m); break;
  default:
    RefuseUnlessFinite();
    a.fdivr(m);
    break;
  }
}

void TTranslator::WithExtended(int offset, long double value) {
  StartOnA();
  if (offset == 5) RefuseUnlessFinite();
  a.fld(Constant(value));
  Grow(1);
  switch (offset) {
  case 0: a.faddp(x86::st1); break;
  case 1: a.fsubp(x86::st1); break;   // st1 = st1 - st0
  case 2: a.fmulp(x86::st1); break;
  case 3: a.fdivp(x86::st1); break;   // st1 = st1 / st0
  case 4: a.fsubrp(x86::st1); break;  // st1 = st0 - st1
  default: a.fdivrp(x86::st1); break; // st1 = st0 / st1
  }
  Grow(-1);
}

void TTranslator::WithSlot(int offset) {
  StartOnA();
  switch (offset) {
  case 0: a.faddp(x86::st1); break;
  case 1: a.fsubp(x86::st1); break;
  case 2: a.fmulp(x86::st1); break;
  default:
    RefuseUnlessFinite();
    a.fdivp(x86::st1);
    break;
  }
  Grow(-1);
}

bool TTranslator::Translate(const TFastInstr& in) {
  const TFastOp op = in.Op;
  auto within = [op](TFastOp first, TFastOp last) { return op >= first && op <= last; };
  auto offsetFrom = [op](TFastOp first) { return static_cast<int>(op) - static_cast<int>(first); };
  switch (op) {
  case TFastOp::LdX:
  case TFastOp::PushLdX: Load(X(), op == TFastOp::PushLdX); break;
  case TFastOp::LdD:
  case TFastOp::PushLdD: Load(Double(in.Number), op == TFastOp::PushLdD); break;
  case TFastOp::LdT:
  case TFastOp::PushLdT: Load(Constant(in.Value), op == TFastOp::PushLdT); break;
  case TFastOp::PushS0:
  case TFastOp::PushM:
    StartOnA();  // two pushes in a row keep two copies
    FPushPending = true;
    break;
  case TFastOp::Neg: Unary(false, false, [this] { a.fchs(); }); break;
  case TFastOp::NegX:
  case TFastOp::PushNegX: Unary(true, op == TFastOp::PushNegX, [this] { a.fchs(); }); break;
  case TFastOp::Abs: Unary(false, false, [this] { a.fabs(); }); break;
  case TFastOp::AbsX:
  case TFastOp::PushAbsX: Unary(true, op == TFastOp::PushAbsX, [this] { a.fabs(); }); break;
  case TFastOp::Sqrt: Unary(false, false, [this] { a.fsqrt(); }); break;
  case TFastOp::SqrtX:
  case TFastOp::PushSqrtX: Unary(true, op == TFastOp::PushSqrtX, [this] { a.fsqrt(); }); break;
  case TFastOp::PowN: Unary(false, false, [&] { Power(in.Index); }); break;
  case TFastOp::PowNX:
  case TFastOp::PushPowNX: Unary(true, op == TFastOp::PushPowNX, [&] { Power(in.Index); }); break;
  case TFastOp::Pow0:
    StartOnA();
    RefuseUnlessFinite();
    a.fstp(x86::st0);
    a.fld1();
    break;
  case TFastOp::End: return false;
  default:
    if (within(TFastOp::AddX, TFastOp::RDivX)) WithDouble(offsetFrom(TFastOp::AddX), X(), true);
    else if (within(TFastOp::AddD, TFastOp::RDivD)) WithDouble(offsetFrom(TFastOp::AddD), Double(in.Number), false);
    else if (within(TFastOp::AddT, TFastOp::RDivT)) WithExtended(offsetFrom(TFastOp::AddT), in.Value);
    else if (within(TFastOp::AddS0, TFastOp::DivS0)) WithSlot(offsetFrom(TFastOp::AddS0));
    else if (within(TFastOp::AddM, TFastOp::DivM)) WithSlot(offsetFrom(TFastOp::AddM));
    else if (within(TFastOp::XAddD, TFastOp::DDivX) || within(TFastOp::PushXAddD, TFastOp::PushDDivX)) {
      // XAddD, XSubD, XMulD, XDivD, DSubX, DDivX: X op D, or D op X for the last two, which
      // are A = X, then the six operations with D in their order (a divisor X checked).
      const bool push = within(TFastOp::PushXAddD, TFastOp::PushDDivX);
      Load(X(), push);
      WithDouble(push ? offsetFrom(TFastOp::PushXAddD) : offsetFrom(TFastOp::XAddD), Double(in.Number), false);
    } else {
      return false;  // other variables, the other functions, the large and real powers
    }
    break;
  }
  return FMaxDepth <= StackRegisters;
}

} // namespace

std::unique_ptr<TMachineCode> TMachineCode::Translate(std::span<const TFastInstr> program) {
  std::unique_ptr<TMachineCode> machine(new TMachineCode);
  TCodeStore& store = CodeStore();
  CodeHolder code;
  TErrorFlag errors;
  if (code.init(store.Runtime.environment()) != kErrorOk) return nullptr;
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
  if (errors.Failed) return nullptr;

  std::lock_guard<std::mutex> guard(store.Lock);
  if (store.Runtime.add(&machine->FEntry, &code) != kErrorOk) return nullptr;
  return machine;
}

TMachineCode::~TMachineCode() {
  if (!FEntry) return;
  TCodeStore& store = CodeStore();
  std::lock_guard<std::mutex> guard(store.Lock);
  store.Runtime.release(FEntry);
}
