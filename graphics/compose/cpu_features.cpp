// The processor feature query behind the packed-byte blend switch.
#include "graphics/engine/dibbox.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
constexpr int kMmxBit = 0x800000;  // leaf 1, EDX bit 23
int g_mmx = 0;                     // the last answer that reported the unit
}  // namespace

int CpuHasMmx() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_max(0, nullptr) > 0 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    if (edx & kMmxBit) g_mmx = kMmxBit;
  }
#else
  // Other 64-bit targets we build for have a packed-byte unit of their own.
  g_mmx = kMmxBit;
#endif
  return g_mmx;
}
