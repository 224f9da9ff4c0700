#include "sound/device/audio_clock_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "sound/device/audio_format.h"
#include "sound/device/audio_mixer.h"

namespace audio {
namespace {

// Wakes this often and renders the frames that fell due meanwhile, at most a period at a
// time, so one render holds the mixer no longer than on the real device.
constexpr auto kTick = std::chrono::milliseconds(10);
constexpr std::size_t kPeriodFrames = 1024;

}  // namespace

ClockDriver::ClockDriver(std::shared_ptr<Mixer> mixer)
    : mixer_(std::move(mixer)), thread_([this](std::stop_token stop) { Run(stop); }) {}

ClockDriver::~ClockDriver() {
  thread_.request_stop();
  wake_.notify_all();
  thread_.join();
}

void ClockDriver::Run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  uint64_t rendered = 0;
  std::vector<int16_t> scratch(kPeriodFrames * kOutputChannels);
  while (!stop.stop_requested()) {
    {
      std::unique_lock guard(wake_lock_);
      wake_.wait_for(guard, stop, kTick, [] { return false; });
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    const uint64_t due = static_cast<uint64_t>(elapsed) * kOutputRate / 1000000;
    while (rendered < due && !stop.stop_requested()) {
      const std::size_t frames =
          static_cast<std::size_t>(std::min<uint64_t>(due - rendered, kPeriodFrames));
      mixer_->Render(std::span<int16_t>(scratch.data(), frames * kOutputChannels));
      rendered += frames;
    }
  }
}

}  // namespace audio
