// The millisecond clock the frame loop and timed waits read, and sleep. Tests install a
// fake clock that only moves when they advance it.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32 like a 32-bit tick counter.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

class SystemClock final : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

// Starts at the given time; sleeping advances it by the time slept.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t start_ms = 0) : now_(start_ms) {}
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t ms) override { now_ += ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }

 private:
  std::atomic<uint32_t> now_;
};

// The clock in use: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs clock (nullptr restores the system clock). The caller keeps it alive.
void SetClock(Clock* clock);

inline uint32_t NowMs() {
  return CurrentClock().NowMs();
}
inline void SleepMs(uint32_t ms) {
  CurrentClock().SleepMs(ms);
}

}  // namespace platform
