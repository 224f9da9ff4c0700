// A sound library that plays nothing and records every call, as text such as
// "PlayWav(path,name,10,20,100,1)", with the switches and the voice channel as the test sets
// them.
#pragma once

#include <string>
#include <vector>

#include "scenario/audio/sound_library.h"

namespace testkit {

// Takes the place of a real sound library and turns the calls made on it into lines of text that a
// test can compare. The playing, stopping and setting methods pass their name and arguments to
// Log, which joins them, appends one line to calls and returns 0. The three queries
// IsVoicePlaying, GetVoiceEnabled and GetWavEnabled leave no line and answer from the public
// fields.
class RecordingSound final : public TSoundLibrary {
 public:
  // Only the test changes these: SetVoiceEnabled(0) and SetWavEnabled(0) are recorded but leave
  // the fields as they were, so the next query still answers 1 unless the test sets the field.
  bool voiceEnabled = true;
  bool wavEnabled = true;
  bool voicePlaying = false;
  // Lines stand in call order and pile up until the test clears them.
  std::vector<std::string> calls;

  // The argument is not recorded; the line is the same for any pointer.
  int32_t Init(void*) override { return Log("Init()"); }
  int32_t LoadWSM(const char* path) override { return Log("LoadWSM(", path, ")"); }
  int32_t PlayWSM(int32_t track) override { return Log("PlayWSM(", track, ")"); }
  int32_t FadeInWSM(int32_t track, int32_t step) override {
    return Log("FadeInWSM(", track, ",", step, ")");
  }
  int32_t FadeWSM(int32_t from, int32_t to, int32_t step) override {
    return Log("FadeWSM(", from, ",", to, ",", step, ")");
  }
  int32_t StopWSM() override { return Log("StopWSM()"); }
  int32_t SetWSMEnabled(int32_t on) override { return Log("SetWSMEnabled(", on, ")"); }
  int32_t SetWSMVolume(int32_t v) override { return Log("SetWSMVolume(", v, ")"); }
  int32_t PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) override {
    return Log("PlayVoice(", path, ",", offset, ",", size, ",", volume, ")");
  }
  int32_t StopVoice() override { return Log("StopVoice()"); }
  int32_t IsVoicePlaying() override { return voicePlaying ? 1 : 0; }
  int32_t SetVoiceEnabled(int32_t on) override { return Log("SetVoiceEnabled(", on, ")"); }
  int32_t GetVoiceEnabled() override { return voiceEnabled ? 1 : 0; }
  int32_t SetVoiceVolume(int32_t v) override { return Log("SetVoiceVolume(", v, ")"); }
  int32_t PlayWav(const char* path, const char* name, int32_t offset, int32_t size, int32_t volume,
                  int32_t loops) override {
    return Log("PlayWav(", path, ",", name, ",", offset, ",", size, ",", volume, ",", loops, ")");
  }
  int32_t FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) override {
    return Log("FadeOutWav(", name, ",", from, ",", to, ",", step, ")");
  }
  int32_t StopWavAll() override { return Log("StopWavAll()"); }
  int32_t SetWavEnabled(int32_t on) override { return Log("SetWavEnabled(", on, ")"); }
  int32_t GetWavEnabled() override { return wavEnabled ? 1 : 0; }
  int32_t SetWavVolume(int32_t v) override { return Log("SetWavVolume(", v, ")"); }
  int32_t LoadStaticWav(const char* path, int32_t offset, int32_t size, const char* name) override {
    return Log("LoadStaticWav(", path, ",", offset, ",", size, ",", name, ")");
  }
  int32_t PlayStaticWav(const char* name, int32_t volume) override {
    return Log("PlayStaticWav(", name, ",", volume, ")");
  }

 private:
  static std::string Text(const char* s) { return s; }
  static std::string Text(int32_t v) { return std::to_string(v); }
  template <class... Parts>
  int32_t Log(const Parts&... parts) {
    // The fold over the comma operator runs from left to right, which keeps the parts in order:
    // FadeInWSM(3, 20) gives "FadeInWSM(3,20)".
    std::string line;
    ((line += Text(parts)), ...);
    calls.push_back(std::move(line));
    return 0;
  }
};

}  // namespace testkit
