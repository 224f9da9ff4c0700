// The scenario player's sound interface bound to the sound library the program links
// (libruskel.so, found beside the program). The engine is ended when the binding goes.
#pragma once

#include "scenario/audio/sound_library.h"

// Holds no sound state except whether Init was called. The RK_ functions take no engine handle, so
// two live objects would share one engine, and the first one destroyed would end it for the other.
class TRuskelSound final : public TSoundLibrary {
 public:
  TRuskelSound() = default;
  ~TRuskelSound() override;
  // Copying is barred because a copy with started_ set would call RK_Close a second time.
  TRuskelSound(const TRuskelSound&) = delete;
  TRuskelSound& operator=(const TRuskelSound&) = delete;

  int32_t Init(void* owner) override;
  int32_t LoadWSM(const char* path) override;
  int32_t PlayWSM(int32_t track) override;
  int32_t FadeInWSM(int32_t track, int32_t step) override;
  int32_t FadeWSM(int32_t from, int32_t to, int32_t step) override;
  int32_t StopWSM() override;
  int32_t SetWSMEnabled(int32_t on) override;
  int32_t SetWSMVolume(int32_t volume) override;
  int32_t PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) override;
  int32_t StopVoice() override;
  int32_t IsVoicePlaying() override;
  int32_t SetVoiceEnabled(int32_t on) override;
  int32_t GetVoiceEnabled() override;
  int32_t SetVoiceVolume(int32_t volume) override;
  int32_t PlayWav(const char* path, const char* name, int32_t offset, int32_t size, int32_t volume,
                  int32_t loops) override;
  int32_t FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) override;
  int32_t StopWavAll() override;
  int32_t SetWavEnabled(int32_t on) override;
  int32_t GetWavEnabled() override;
  int32_t SetWavVolume(int32_t volume) override;
  int32_t LoadStaticWav(const char* path, int32_t offset, int32_t size, const char* name) override;
  int32_t PlayStaticWav(const char* name, int32_t volume) override;

 private:
  // Set by Init and never cleared, so it means that Init was called, not that it succeeded. The
  // destructor calls RK_Close only when it is true.
  bool started_ = false;
};
