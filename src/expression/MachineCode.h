#pragma once
// The fast list of an arithmetic term translated into x87 machine code that runs a whole
// block of points: every value of a point stays on the unit's register stack from x to the
// result, which is stored once, rounded to a double. The column-by-column block runner
// has to store each intermediate value in 80 bits and load it again, and those stores cost
// more than the arithmetic of a cheap term.
//
// The code executes the instructions of each row's x87 column (OperationList.h,
// FunctionList.h) in the fast list's order and stores NaN where the fast list refuses a point
// (an operand that fails the row's guard). x, where it is read more than once, and powers of x
// that several operations read are computed once per point and kept at the bottom of the
// stack, each read from its register. Blocks of finite points run a second loop without the
// guards that no finite x can fail. Terms with operations whose row has no x87 column,
// other variables or more pushed values than the register stack holds are not translated;
// they keep the block runner.
// Why this is exact: docs/exactness.md, "Fast evaluation and machine code".

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct TFastInstr;

class TMachineCode {
public:
  // The code for the fast list (ending in End), or nothing where it cannot be translated
  // or the system gives no executable memory. The code's memory is never writable once it
  // is executable.
  // With listing, the instructions emitted are written there as text, for tests.
  static std::unique_ptr<TMachineCode> Translate(std::span<const TFastInstr> program, std::string* listing = nullptr);
  ~TMachineCode();
  TMachineCode(const TMachineCode&) = delete;
  TMachineCode& operator=(const TMachineCode&) = delete;

  // values[i] = the fast list's result at x = points[i], rounded to a double; NaN where it
  // refuses the point. Safe on several threads at once.
  // ordered: the points ascend or descend, so the first and the last tell whether all are finite.
  void Run(const double* points, std::size_t count, double* values, bool ordered = false) const noexcept;

  // A test seam: while refused, Translate finds no executable memory, as on a system whose
  // policy forbids it (SELinux's execmem, PaX's mprotect), and every term keeps the block runner.
  static void RefuseExecutableMemoryForTests(bool refused);

private:
  // The code takes its arguments in rdi, rsi, rdx, rcx and r8, whatever the compiler's default
  // convention (FloatEnvironment.h refuses targets that have no such convention).
  using TEntry = void(__attribute__((sysv_abi)) *)(const double* points, std::size_t count, double* values,
                                                   const double* doubles, const long double* extended);
  TMachineCode() = default;
  // The translation, with or without x and its powers held below the fast list's values.
  static std::unique_ptr<TMachineCode> Translate(std::span<const TFastInstr> program, bool holdPowers,
                                                 std::string* listing);

  TEntry FEntry = nullptr;
  // The same code without the guards that pass at every finite x, for blocks of finite
  // points; nullptr where the term has no such guard.
  TEntry FFiniteEntry = nullptr;
  void* FMemory = nullptr;  // the code's pages, FMemorySize bytes
  std::size_t FMemorySize = 0;
  std::vector<double> FDoubles;        // constants a double holds, read as memory operands
  std::vector<long double> FExtended;  // the other constants
};
