// The sound library as the scenario player and the host see it: the RK_ functions the
// program imports, one method each, with the library's arguments and answers (0 success,
// else an error code; the getters answer the value). The program binds it to the library
// it links; tests bind a recorder.
#pragma once

#include <cstdint>

class TSoundLibrary {
 public:
  virtual ~TSoundLibrary() = default;

  virtual int32_t Init(void* owner) = 0;

  virtual int32_t LoadWSM(const char* path) = 0;
  virtual int32_t PlayWSM(int32_t track) = 0;
  virtual int32_t FadeInWSM(int32_t track, int32_t step) = 0;
  virtual int32_t FadeWSM(int32_t from, int32_t to, int32_t step) = 0;
  virtual int32_t StopWSM() = 0;
  virtual int32_t SetWSMEnabled(int32_t on) = 0;
  virtual int32_t SetWSMVolume(int32_t volume) = 0;

  virtual int32_t PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) = 0;
  virtual int32_t StopVoice() = 0;
  virtual int32_t IsVoicePlaying() = 0;
  virtual int32_t SetVoiceEnabled(int32_t on) = 0;
  virtual int32_t GetVoiceEnabled() = 0;
  virtual int32_t SetVoiceVolume(int32_t volume) = 0;

  virtual int32_t PlayWav(const char* path, const char* name, int32_t offset, int32_t size,
                          int32_t volume, int32_t loops) = 0;
  virtual int32_t FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) = 0;
  virtual int32_t StopWavAll() = 0;
  virtual int32_t SetWavEnabled(int32_t on) = 0;
  virtual int32_t GetWavEnabled() = 0;
  virtual int32_t SetWavVolume(int32_t volume) = 0;

  virtual int32_t LoadStaticWav(const char* path, int32_t offset, int32_t size,
                                const char* name) = 0;
  virtual int32_t PlayStaticWav(const char* name, int32_t volume) = 0;
};

// The library without an engine: every call fails, the switches read off and nothing
// plays. A player starts with it until the host binds the real one.
class TSilentSound final : public TSoundLibrary {
 public:
  static constexpr int32_t kNoEngine = static_cast<int32_t>(0x80000002u);

  int32_t Init(void*) override { return kNoEngine; }
  int32_t LoadWSM(const char*) override { return kNoEngine; }
  int32_t PlayWSM(int32_t) override { return kNoEngine; }
  int32_t FadeInWSM(int32_t, int32_t) override { return kNoEngine; }
  int32_t FadeWSM(int32_t, int32_t, int32_t) override { return kNoEngine; }
  int32_t StopWSM() override { return kNoEngine; }
  int32_t SetWSMEnabled(int32_t) override { return kNoEngine; }
  int32_t SetWSMVolume(int32_t) override { return kNoEngine; }
  int32_t PlayVoice(const char*, int32_t, int32_t, int32_t) override { return kNoEngine; }
  int32_t StopVoice() override { return kNoEngine; }
  int32_t IsVoicePlaying() override { return 0; }
  int32_t SetVoiceEnabled(int32_t) override { return kNoEngine; }
  int32_t GetVoiceEnabled() override { return 0; }
  int32_t SetVoiceVolume(int32_t) override { return kNoEngine; }
  int32_t PlayWav(const char*, const char*, int32_t, int32_t, int32_t, int32_t) override {
    return kNoEngine;
  }
  int32_t FadeOutWav(const char*, int32_t, int32_t, int32_t) override { return kNoEngine; }
  int32_t StopWavAll() override { return kNoEngine; }
  int32_t SetWavEnabled(int32_t) override { return kNoEngine; }
  int32_t GetWavEnabled() override { return 0; }
  int32_t SetWavVolume(int32_t) override { return kNoEngine; }
  int32_t LoadStaticWav(const char*, int32_t, int32_t, const char*) override { return kNoEngine; }
  int32_t PlayStaticWav(const char*, int32_t) override { return kNoEngine; }
};
