#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/FloatEnvironment.h"

namespace {

std::uint16_t X87Control() {
  std::uint16_t cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
void SetX87Control(std::uint16_t cw) { asm volatile("fnclex\n\tfldcw %0" : : "m"(cw)); }
std::uint32_t SseControl() {
  std::uint32_t csr = 0;
  asm volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}
void SetSseControl(std::uint32_t csr) { asm volatile("ldmxcsr %0" : : "m"(csr)); }

// 1/3 in 80 bits, as the compiler rounds the literal, independent of the unit's state.
constexpr long double Third = 0.333333333333333333342368351437379203947L;

// What a library may leave behind: the control words that the checks must put right.
TEST(FloatEnvironment, CorruptedControlWordsAreRestoredAndTheArithmeticIsTodays) {
  const struct {
    std::uint16_t X87;
    std::uint32_t Sse;
    const char* What;
  } Cases[] = {
      {0x027F, 0x1F80, "53-bit precision (what some Windows-era libraries set)"},
      {0x007F, 0x1F80, "24-bit precision"},
      {0x0F7F, 0x1F80, "rounding toward zero"},
      {0x037B, 0x1F80, "division by zero unmasked"},
      {0x0372, 0x1F80, "invalid, zero divide and overflow unmasked"},
      {0x037F, 0x9F80, "SSE flush to zero"},
      {0x037F, 0x5F80, "SSE rounding upwards"},
      {0x037F, 0x1D80, "SSE division by zero unmasked"},
  };
  volatile long double one = 1, three = 3, zero = 0;
  volatile double tiny = 0x1p-1060, half = 0.5, dthree = 3;
  for (const auto& c : Cases) {
    SetX87Control(c.X87);
    SetSseControl(c.Sse);
    EXPECT_TRUE(EnsureFloatEnvironment()) << c.What;
    EXPECT_EQ(X87Control() & X87ControlMask, X87ControlWanted) << c.What;
    EXPECT_EQ(SseControl() & SseControlMask, SseControlWanted) << c.What;
    EXPECT_EQ(one / three, Third) << c.What;
    EXPECT_EQ(one / zero, __builtin_huge_vall()) << c.What; // masked: no trap
    EXPECT_EQ(tiny * half, 0x1p-1061) << c.What;             // a subnormal, not flushed
    EXPECT_EQ(1.0 / dthree, 0x1.5555555555555p-2) << c.What; // to nearest
    EXPECT_FALSE(EnsureFloatEnvironment()) << c.What;        // nothing left to restore
  }
}

TEST(FloatEnvironment, TheDefaultEnvironmentIsLeftAlone) {
  EXPECT_FALSE(EnsureFloatEnvironment());
  EXPECT_EQ(X87Control(), 0x037F);
  EXPECT_EQ(SseControl() & SseControlMask, 0x1F80u);
}

// Windows starts a thread with the unit at 53-bit precision (0x027F), Linux with the main
// thread's word; every worker calls EnsureFloatEnvironment first and then computes as the
// main thread does.
TEST(FloatEnvironment, AWorkerThreadComputesAsTheMainThread) {
  std::uint16_t control = 0;
  long double third = 0;
  std::thread worker([&] {
    EnsureFloatEnvironment();
    control = X87Control();
    volatile long double one = 1, three = 3;
    third = one / three;
  });
  worker.join();
  EXPECT_EQ(control, 0x037F);
  EXPECT_EQ(third, 0xa.aaaaaaaaaaaaaabp-5L);  // 64 bits, rounded to nearest
}

} // namespace
