/*
 * Creates sound buffers on a device's mixer and chooses which backend the program gets.
 * CreateBuffer checks the request, adds a voice to the mixer and wraps both in a SoundBuffer.
 * OpenAudioDevice tries an installed factory, then SDL, then the null device, moving on whenever
 * one yields null. The factory sits in one process-wide slot behind its own lock.
 */
#include "sound/device/audio_device.h"

#include <mutex>
#include <new>

#include "sound/device/audio_mixer.h"

namespace audio {
namespace {

struct FactorySlot {
  std::mutex lock;
  std::function<std::unique_ptr<AudioDevice>()> factory;
};

FactorySlot& Slot() {
  static FactorySlot slot;
  return slot;
}

}  // namespace

AudioDevice::AudioDevice() : mixer_(std::make_shared<Mixer>()) {}

AudioDevice::~AudioDevice() = default;

AudioResult AudioDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes,
                                      std::unique_ptr<SoundBuffer>& buffer) {
  buffer.reset();
  if (!IsPlayableFormat(format)) return AudioResult::kBadFormat;
  if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes) return AudioResult::kInvalidParam;
  std::shared_ptr<MixerVoice> voice;
  try {
    voice = mixer_->AddVoice(format, bytes);
    buffer = std::make_unique<SoundBuffer>(mixer_, voice);
  } catch (const std::bad_alloc&) {
    // A voice is set here only if making the SoundBuffer threw; the mixer already lists it and
    // would keep it alive for good.
    if (voice) mixer_->RemoveVoice(voice.get());
    return AudioResult::kOutOfMemory;
  }
  return AudioResult::kOk;
}

std::vector<int16_t> ManualAudioDevice::Render(std::size_t frames) {
  std::vector<int16_t> out(frames * kOutputChannels);
  mixer().Render(out);
  return out;
}

void ManualAudioDevice::FailLocks(int count) {
  mixer().FailLocks(count);
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
  std::function<std::unique_ptr<AudioDevice>()> factory;
  {
    FactorySlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    // Copied so that the factory runs outside the lock; one that calls SetAudioDeviceFactory would
    // otherwise deadlock.
    factory = slot.factory;
  }
  if (factory) {
    if (auto device = factory()) return device;
  }
  if (auto device = OpenSdlAudioDevice()) return device;
  return OpenNullAudioDevice();
}

void SetAudioDeviceFactory(std::function<std::unique_ptr<AudioDevice>()> factory) {
  FactorySlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  slot.factory = std::move(factory);
}

}  // namespace audio
