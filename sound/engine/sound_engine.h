// The sound library's engine: one audio device, a music channel fed from the music
// container, a voice channel, eight effect channels, sixteen static (preloaded) sounds and
// a silent keep-alive channel, with the category volumes and on/off switches. Every RK_
// export forwards to the one engine object.
//
// The exports are called from one thread; the channels run their own threads (see
// TSoundChannel). Sources: sound_engine.cpp (set-up, volumes, switches),
// sound_engine_music.cpp (container and music), sound_engine_sounds.cpp (voice, effects,
// static sounds).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/channel/sound_channel.h"
#include "sound/channel/wsm_container.h"
#include "sound/device/audio_device.h"

class TSoundEngine {
 public:
  using Sleeper = std::function<void(std::chrono::milliseconds)>;

  static constexpr int kEffectChannelCount = 8;
  static constexpr int kStaticSlotCount = 16;
  static constexpr std::size_t kStaticNameLength = 15;
  static constexpr std::size_t kEffectNameLength = 63;
  // Seconds of sound a streaming buffer holds.
  static constexpr uint32_t kStreamSeconds = 2;
  // Between the old track's stop and the new one's start.
  static constexpr auto kTrackSwitchPause = std::chrono::milliseconds(110);

  // sleep waits out the track switch pause (real sleep by default; tests record it).
  explicit TSoundEngine(Sleeper sleep = {});
  ~TSoundEngine();
  TSoundEngine(const TSoundEngine&) = delete;
  TSoundEngine& operator=(const TSoundEngine&) = delete;

  // Opens the audio device and creates the channels. 0 (also when set up already), or
  // kDeviceSetup.
  int32_t Init(void* owner);
  // True once Init has succeeded.
  bool IsReady() const { return device_ != nullptr; }
  int32_t GetAttenuation(int32_t volume) const;

  // Music container and music.
  int32_t LoadWSM(const char* path);
  int32_t GetWSMTrackCount() const { return container_.TrackCount(); }
  // The label or name of track n into out (64 bytes); kBadTrack for a track outside the
  // table or a null out.
  int32_t GetWSMLabel(int32_t track, char* out) const;
  int32_t GetWSMName(int32_t track, char* out) const;
  int32_t PlayWSM(int32_t track);
  int32_t FadeInWSM(int32_t track, int32_t step);
  int32_t FadeWSM(int32_t from, int32_t to, int32_t step);
  int32_t StopWSM();
  int32_t PauseWSM();
  int32_t GetWSMPlaying() const { return current_number_; }
  int32_t SetWSMEnabled(int32_t on);
  int32_t GetWSMEnabled() const { return music_enabled_; }
  int32_t SetWSMVolume(int32_t volume);
  int32_t GetWSMVolume() const { return music_volume_; }

  // Voice.
  int32_t PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume);
  int32_t StopVoice();
  int32_t IsVoicePlaying() const;
  int32_t SetVoiceEnabled(int32_t on);
  int32_t GetVoiceEnabled() const { return voice_enabled_; }
  int32_t SetVoiceVolume(int32_t volume);
  int32_t GetVoiceVolume() const { return voice_volume_; }

  // Sound effects.
  int32_t PlayWav(const char* path, const char* name, int32_t offset, int32_t size, int32_t volume,
                  int32_t loops);
  int32_t FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step);
  int32_t StopWavAll();
  int32_t SetWavEnabled(int32_t on);
  int32_t GetWavEnabled() const { return effects_enabled_; }
  int32_t SetWavVolume(int32_t volume);
  int32_t GetWavVolume() const { return effect_volume_; }

  // Static sounds, by names of up to 15 characters.
  int32_t LoadStaticWav(const char* path, int32_t offset, int32_t size, const char* name);
  int32_t PlayStaticWav(const char* name, int32_t volume);
  int32_t UnloadStaticWav(const char* name);

  // The channels and the device, for tests.
  TSoundChannel* MusicChannel() const { return music_.get(); }
  TSoundChannel* VoiceChannel() const { return voice_.get(); }
  TSoundChannel* EffectChannel(int index) const;
  TSoundChannel* StaticChannel(const char* name) const;
  audio::AudioDevice* Device() const { return device_.get(); }

 private:
  std::unique_ptr<TSoundChannel> NewChannel() const;
  // Opens and starts the current track from its first part; a positive fade_step fades it
  // in from silence.
  int32_t StartMusic(int32_t fade_step);
  // PlayWSM's steps from stopping the old track on.
  int32_t SwitchTrack(int32_t track, int32_t fade_step);
  int StaticSlot(const char* name) const;

  Sleeper sleep_;
  void* owner_ = nullptr;
  std::unique_ptr<audio::AudioDevice> device_;
  std::unique_ptr<TSoundChannel> music_;
  std::unique_ptr<TSoundChannel> voice_;
  std::unique_ptr<TSoundChannel> keep_alive_;
  std::vector<std::unique_ptr<TSoundChannel>> effects_;
  std::array<std::unique_ptr<TSoundChannel>, kStaticSlotCount> statics_;

  int32_t music_volume_ = 80;
  int32_t voice_volume_ = 100;
  int32_t effect_volume_ = 100;
  uint8_t music_enabled_ = 1;
  uint8_t voice_enabled_ = 1;
  uint8_t effects_enabled_ = 1;

  WsmContainer container_;
  // The track requested last: its number (0 = none) and a copy of its record.
  std::optional<tagWSMTRACK> current_record_;
  int32_t current_number_ = 0;
};
