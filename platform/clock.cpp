/*
 * Hands out the process-wide clock through an atomic pointer, falling back to one built on the
 * system's monotonic time.
 */
#include "platform/clock.h"

#include <time.h>

namespace platform {
namespace {
std::atomic<Clock*> g_clock{nullptr};
}

uint32_t SystemClock::NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void SystemClock::SleepMs(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal ends nanosleep early and leaves the remaining time in ts, so the loop sleeps just the
  // rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

Clock& CurrentClock() {
  static SystemClock system;
  Clock* c = g_clock.load();
  return c ? *c : system;
}

void SetClock(Clock* clock) {
  g_clock.store(clock);
}

}  // namespace platform
