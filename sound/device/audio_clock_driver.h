// Renders a mixer in real time into nothing, from a thread that follows the steady clock.
// The null device runs on it, and the SDL device switches to it when its device is lost, so
// play cursors, events and "playing" go on as if the sound were heard.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace audio {

class Mixer;

class ClockDriver {
 public:
  // Starts the thread at once.
  explicit ClockDriver(std::shared_ptr<Mixer> mixer);
  // Stops and joins the thread.
  ~ClockDriver();
  ClockDriver(const ClockDriver&) = delete;
  ClockDriver& operator=(const ClockDriver&) = delete;

 private:
  void Run(std::stop_token stop);

  std::shared_ptr<Mixer> mixer_;
  std::mutex wake_lock_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: it starts after everything it uses exists
};

}  // namespace audio
