#pragma once
// The floating-point environment the whole program relies on, required at compile time and
// kept at run time.
//
// The evaluator computes in the x87 unit's 80-bit format with a 64-bit significand, every
// fault masked (it classifies infinities and NaNs itself) and rounding to nearest. Doubles
// are computed in SSE registers at their own precision (FLT_EVAL_METHOD 0): the exact double
// shortcuts of the sampler and of the partition ends rely on that, and 32-bit x86, whose
// doubles run through the x87 unit, breaks them. Only x86-64 offers both. The calling
// convention is checked here as well. What relies on it: docs/exactness.md, "The
// floating-point environment".

#include <cfloat>
#include <cstdint>
#include <limits>

#if !defined(__x86_64__)
#error "Streifenflaeche needs x86-64: the x87 80-bit unit for its terms and SSE doubles for its sums"
#endif
// The machine code of the terms (expression/MachineCode.cpp) takes its arguments in rdi, rsi,
// rdx, rcx and r8 with 64-bit pointers: the System V calling convention of x86-64. Two targets
// give it: the System V systems themselves, and 64-bit Windows with MinGW-w64's GCC, which
// calls a function type marked sysv_abi so although Windows passes arguments elsewhere (rcx,
// rdx, r8, r9, the stack). x32 has 32-bit pointers; other Windows compilers and Cygwin know no
// such mark here.
#if defined(__ILP32__) || defined(__CYGWIN__) || (defined(_WIN32) && !(defined(__MINGW64__) && defined(__GNUC__) && !defined(__clang__)))
#error "Streifenflaeche needs the System V x86-64 calling convention with 64-bit pointers: natively (Linux, the BSDs) or from MinGW-w64's GCC on 64-bit Windows; its machine code takes its arguments in rdi, rsi, rdx, rcx and r8"
#endif
static_assert(FLT_EVAL_METHOD == 0, "doubles must be computed at double precision (FLT_EVAL_METHOD 0)");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be the IEEE 754 64-bit format");
static_assert(LDBL_MANT_DIG == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit format");

// The x87 control word the evaluator needs: all six exceptions masked, 64-bit precision,
// rounding to nearest. The other bits are left as they are.
inline constexpr std::uint16_t X87ControlMask = 0x0F3F;
inline constexpr std::uint16_t X87ControlWanted = 0x033F;
// The SSE control: all six exceptions masked, rounding to nearest, no flush to zero, no
// denormals-are-zero.
inline constexpr std::uint32_t SseControlMask = 0xFFC0;
inline constexpr std::uint32_t SseControlWanted = 0x1F80;

// Checks both control words (two register reads) and restores the fields above where a
// library or a driver changed them; true when something had to be restored. Called once at
// the start of every drawing pass.
bool EnsureFloatEnvironment() noexcept;
