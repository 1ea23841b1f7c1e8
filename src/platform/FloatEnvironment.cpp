#include "platform/FloatEnvironment.h"

bool EnsureFloatEnvironment() noexcept {
  bool restored = false;
  std::uint16_t x87 = 0;
  asm volatile("fnstcw %0" : "=m"(x87));
  if ((x87 & X87ControlMask) != X87ControlWanted) {
    const std::uint16_t wanted = static_cast<std::uint16_t>((x87 & ~X87ControlMask) | X87ControlWanted);
    // Flags raised while a fault was unmasked must not fire on the next instruction.
    asm volatile("fnclex\n\tfldcw %0" : : "m"(wanted));
    restored = true;
  }
  std::uint32_t sse = 0;
  asm volatile("stmxcsr %0" : "=m"(sse));
  if ((sse & SseControlMask) != SseControlWanted) {
    const std::uint32_t wanted = (sse & ~SseControlMask) | SseControlWanted;
    asm volatile("ldmxcsr %0" : : "m"(wanted));
    restored = true;
  }
  return restored;
}
