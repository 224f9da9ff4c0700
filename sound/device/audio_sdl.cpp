#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sound/device/audio_clock_driver.h"
#include "sound/device/audio_device.h"
#include "sound/device/audio_mixer.h"

namespace audio {
namespace {

// About 23 ms at 44100 Hz: the mixing period, and so the latest a volume change is heard.
constexpr Uint16 kPeriodFrames = 1024;
// How often the watcher asks whether the device is still there.
constexpr auto kWatchInterval = std::chrono::milliseconds(250);

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;

  // Opens the default output; false when SDL has no audio device to give.
  bool Open();
  std::string_view Name() const override { return lost_.load() ? "null" : "sdl"; }

 private:
  static void SDLCALL Fill(void* self, Uint8* stream, int len);
  void Watch(std::stop_token stop);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::atomic<bool> lost_{false};
  std::unique_ptr<ClockDriver> fallback_;  // made by the watcher, freed after it ends
  std::mutex wake_lock_;
  std::condition_variable_any wake_;
  std::jthread watcher_;
};

bool SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(kOutputChannels);
  want.samples = kPeriodFrames;
  want.callback = &SdlAudioDevice::Fill;
  want.userdata = this;
  // No changes allowed: SDL converts our format to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  watcher_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
  return true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (watcher_.joinable()) {
    watcher_.request_stop();
    wake_.notify_all();
    watcher_.join();
  }
  if (device_ != 0 && !lost_.load()) SDL_CloseAudioDevice(device_);
  fallback_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioDevice::Fill(void* self, Uint8* stream, int len) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  device->mixer().Render(
      std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(len) / 2));
}

// A device that goes away (unplugged, server gone) stops SDL's callbacks; the clock driver
// takes over so that channels waiting for their events do not hang.
void SdlAudioDevice::Watch(std::stop_token stop) {
  while (!stop.stop_requested()) {
    {
      std::unique_lock guard(wake_lock_);
      wake_.wait_for(guard, stop, kWatchInterval, [] { return false; });
    }
    if (stop.stop_requested()) break;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
      SDL_CloseAudioDevice(device_);
      fallback_ = std::make_unique<ClockDriver>(shared_mixer());
      lost_.store(true);
      return;
    }
  }
}

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  auto device = std::make_unique<SdlAudioDevice>();
  if (!device->Open()) return nullptr;
  return device;
}

}  // namespace audio
