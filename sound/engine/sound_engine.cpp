/*
 * Owns the audio device and the music, voice, effect and keep-alive channels, and holds the volume
 * and on/off setting of each sound group. Init opens the device and attaches every channel to it;
 * a set device_ marks the engine as initialised. Volume setters return the accepted value or an
 * error code, while the switches return kOk and act only on a change.
 */
#include "sound/engine/sound_engine.h"

#include <exception>
#include <thread>

#include "sound/channel/attenuation.h"
#include "sound/result_codes.h"

namespace {

constexpr uint32_t kKeepAliveBytes = 128;

}  // namespace

TSoundEngine::TSoundEngine(Sleeper sleep) : sleep_(std::move(sleep)) {
  if (!sleep_) sleep_ = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
}

TSoundEngine::~TSoundEngine() {
  // Music stops while its channel and the device still exist. The device goes last because the
  // channels were given a plain pointer to it.
  StopWSM();
  music_.reset();
  voice_.reset();
  keep_alive_.reset();
  effects_.clear();
  for (auto& slot : statics_) slot.reset();
  device_.reset();
}

std::unique_ptr<TSoundChannel> TSoundEngine::NewChannel() const {
  auto channel = std::make_unique<TSoundChannel>();
  channel->AttachDevice(device_.get());
  return channel;
}

int32_t TSoundEngine::Init(void* owner) {
  // A repeated Init succeeds without doing anything; the owner from the first call stays.
  if (device_) return rk::kOk;
  try {
    device_ = audio::OpenAudioDevice();
    if (!device_) return rk::kDeviceSetup;
    owner_ = owner;
    music_ = NewChannel();
    voice_ = NewChannel();
    // A short silent buffer that loops for the engine's whole life.
    keep_alive_ = NewChannel();
    const audio::PcmFormat keep_alive_format = audio::MakePcmFormat(2, 44100, 16);
    // 128 bytes at 4 bytes a frame are 32 frames, a loop of about 0.7 ms.
    keep_alive_->CreateBuffer(&keep_alive_format, kKeepAliveBytes);
    keep_alive_->PlayBufferLooping();
    effects_.clear();
    for (int i = 0; i < kEffectChannelCount; ++i) effects_.push_back(NewChannel());
  } catch (const std::exception&) {
    // Half a set-up is none: the engine stays without device and channels, and silent.
    effects_.clear();
    keep_alive_.reset();
    voice_.reset();
    music_.reset();
    // Clearing the device also lets a later Init try again from the start.
    device_.reset();
    return rk::kDeviceSetup;
  }
  return rk::kOk;
}

int32_t TSoundEngine::GetAttenuation(int32_t volume) const {
  return rk::Attenuation(volume);
}

TSoundChannel* TSoundEngine::EffectChannel(int index) const {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (index < 0 || static_cast<std::size_t>(index) >= effects_.size()) return nullptr;
  return effects_[static_cast<std::size_t>(index)].get();
}

int32_t TSoundEngine::SetWSMVolume(int32_t volume) {
  if (volume < 0 || volume > 100) return rk::kBadVolume;
  music_volume_ = volume;
  // Music takes the new volume at once; the voice and effect setters below only store theirs.
  music_->SetVolume(volume);
  return volume;
}

int32_t TSoundEngine::SetVoiceVolume(int32_t volume) {
  if (volume < 0 || volume > 100) return rk::kBadVolume;
  voice_volume_ = volume;
  return volume;
}

int32_t TSoundEngine::SetWavVolume(int32_t volume) {
  if (volume < 0 || volume > 100) return rk::kBadVolume;
  effect_volume_ = volume;
  return volume;
}

// The switches take the low byte of their argument.
int32_t TSoundEngine::SetWSMEnabled(int32_t on) {
  // 0x100 therefore counts as off and 0x101 as on.
  const uint8_t value = (on & 0xFF) != 0 ? 1 : 0;
  // Switching on what is already on must not start the track again.
  if (value == music_enabled_) return rk::kOk;
  music_enabled_ = value;
  if (!value) {
    StopWSM();
  } else if (current_number_ > 0 && current_record_) {
    StartMusic(0);  // the track requested while music was off
  }
  return rk::kOk;
}

int32_t TSoundEngine::SetVoiceEnabled(int32_t on) {
  const uint8_t value = (on & 0xFF) != 0 ? 1 : 0;
  if (value == voice_enabled_) return rk::kOk;
  voice_enabled_ = value;
  if (!value) voice_->Stop();
  return rk::kOk;
}

int32_t TSoundEngine::SetWavEnabled(int32_t on) {
  const uint8_t value = (on & 0xFF) != 0 ? 1 : 0;
  if (value == effects_enabled_) return rk::kOk;
  effects_enabled_ = value;
  if (!value) StopWavAll();
  return rk::kOk;
}
