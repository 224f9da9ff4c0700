/*
 * A device whose mixer is rendered by a clock thread.
 */
#include "sound/device/audio_clock_driver.h"
#include "sound/device/audio_device.h"

namespace audio {
namespace {

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice() : driver_(shared_mixer()) {}
  std::string_view Name() const override { return "null"; }

 private:
  // Destroyed before the base class, so its thread is joined while the device still holds its
  // mixer.
  ClockDriver driver_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenNullAudioDevice() {
  return std::make_unique<NullAudioDevice>();
}

}  // namespace audio
