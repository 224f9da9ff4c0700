/*
 * Implements auto-reset events on top of one process-wide mutex and condition variable. Set raises
 * a flag under the lock and wakes every waiter; each waiter rescans its own list, takes the lowest
 * raised event and sleeps again if there is none. Checking and clearing happen under the same
 * lock, so one raise is reported to one taker.
 */
#include "sound/device/audio_event.h"

#include <condition_variable>
#include <mutex>

namespace audio {
namespace {

// One lock and one wake-up for all events: a waiter watches several events at once, and the
// few threads of the library make a shared wake-up cheap enough.
struct EventHub {
  std::mutex lock;
  std::condition_variable changed;
};

EventHub& Hub() {
  static EventHub hub;
  return hub;
}

// Under the hub's lock: takes the lowest raised event.
int TakeFirst(std::span<AutoResetEvent* const> events, bool AutoResetEvent::*raised) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    AutoResetEvent* e = events[i];
    if (e != nullptr && e->*raised) {
      e->*raised = false;
      return static_cast<int>(i);
    }
  }
  return kWaitTimeout;
}

}  // namespace

void AutoResetEvent::Set() {
  EventHub& hub = Hub();
  {
    std::lock_guard guard(hub.lock);
    raised_ = true;
  }
  // Waiters for different events share this condition, so waking just one could pick a thread that
  // is not watching this event.
  hub.changed.notify_all();
}

bool AutoResetEvent::TryTake() {
  std::lock_guard guard(Hub().lock);
  const bool was = raised_;
  raised_ = false;
  return was;
}

bool AutoResetEvent::IsRaised() const {
  std::lock_guard guard(Hub().lock);
  return raised_;
}

int WaitForAny(std::span<AutoResetEvent* const> events) {
  EventHub& hub = Hub();
  std::unique_lock guard(hub.lock);
  for (;;) {
    int index = TakeFirst(events, &AutoResetEvent::raised_);
    if (index != kWaitTimeout) return index;
    hub.changed.wait(guard);
  }
}

int WaitForAny(std::span<AutoResetEvent* const> events, const std::function<void(int)>& on_taken) {
  EventHub& hub = Hub();
  std::unique_lock guard(hub.lock);
  for (;;) {
    int index = TakeFirst(events, &AutoResetEvent::raised_);
    if (index != kWaitTimeout) {
      // Runs with the hub's lock held: the callback must not call Set, TryTake, IsRaised or
      // WaitForAny, since the mutex is not recursive.
      on_taken(index);
      return index;
    }
    hub.changed.wait(guard);
  }
}

int WaitForAny(std::span<AutoResetEvent* const> events, std::chrono::milliseconds timeout) {
  EventHub& hub = Hub();
  // Fixed once, so wake-ups for other events do not prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock guard(hub.lock);
  for (;;) {
    int index = TakeFirst(events, &AutoResetEvent::raised_);
    if (index != kWaitTimeout) return index;
    // One last look, for an event raised just as the deadline passed.
    if (hub.changed.wait_until(guard, deadline) == std::cv_status::timeout)
      return TakeFirst(events, &AutoResetEvent::raised_);
  }
}

}  // namespace audio
