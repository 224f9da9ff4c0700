// Auto-reset events that buffers raise at play positions and at a stop, and a wait on
// several of them. A channel's notification thread sleeps in WaitForAny until the mixer or
// a Stop raises one of its events.
#pragma once

#include <chrono>
#include <functional>
#include <span>

namespace audio {

// Starts clear. Set raises it; a wait that reports it clears it again. Raising an event that
// is already raised changes nothing (two raises before a wait are reported once).
class AutoResetEvent {
 public:
  AutoResetEvent() = default;
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  // Raises the event and wakes the threads waiting on it. Safe from any thread.
  void Set();
  // Clears the event without waiting; true when it was raised.
  bool TryTake();
  // True while raised and not yet reported, without clearing it.
  bool IsRaised() const;

 private:
  friend int WaitForAny(std::span<AutoResetEvent* const>, std::chrono::milliseconds);
  friend int WaitForAny(std::span<AutoResetEvent* const>);
  friend int WaitForAny(std::span<AutoResetEvent* const>, const std::function<void(int)>&);
  bool raised_ = false;  // guarded by the lock shared by all events
};

inline constexpr int kWaitTimeout = -1;

// Waits until one of events is raised, clears it and returns its index. When several are
// raised, the lowest index is reported first. Null entries are skipped.
int WaitForAny(std::span<AutoResetEvent* const> events);
// As above, and calls on_taken with the index while the event is taken, before any other
// thread can see it cleared (a waiter marks itself busy atomically with the take).
int WaitForAny(std::span<AutoResetEvent* const> events, const std::function<void(int)>& on_taken);
// As above, but gives up after timeout and returns kWaitTimeout.
int WaitForAny(std::span<AutoResetEvent* const> events, std::chrono::milliseconds timeout);

}  // namespace audio
