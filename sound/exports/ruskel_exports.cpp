// The RK_ entry points of libruskel.so: thin forwarders to the one engine. The engine is
// created by RK_Init and lives until RK_Close (the game never closes it: it lives as long
// as the process).
#include "sound/engine/sound_engine.h"
#include "sound/exports/call_guard.h"
#include "sound/result_codes.h"
#include "sound/ruskel.h"

namespace {

TSoundEngine* g_engine = nullptr;

// The engine when it exists and its set-up succeeded.
TSoundEngine* Engine() {
  return g_engine && g_engine->IsReady() ? g_engine : nullptr;
}

// A failure inside a call answers `failed`: the call's own code for a source that cannot be
// opened or read, or "no engine" for calls that have no failure of their own.
template <typename Call>
int32_t Forward(int32_t failed, Call call) {
  return rk::Guarded(failed, [&] {
    TSoundEngine* engine = Engine();
    return engine ? call(*engine) : rk::kNoEngine;
  });
}

template <typename Call>
int32_t Forward(Call call) {
  return Forward(rk::kNoEngine, call);
}

// The game reads any non-zero answer as "on" or "playing": without an engine, 0.
template <typename Call>
int32_t YesNo(Call call) {
  return rk::Guarded(0, [&] {
    TSoundEngine* engine = Engine();
    return engine ? call(*engine) : 0;
  });
}

}  // namespace

extern "C" {

int32_t RK_Init(void* owner) {
  return rk::Guarded(rk::kDeviceSetup, [&] {
    if (g_engine) return rk::kEngineExists;
    // Kept even when set-up fails: the game then runs silent.
    g_engine = new TSoundEngine();
    return g_engine->Init(owner);
  });
}

int32_t RK_Close(void) {
  delete g_engine;
  g_engine = nullptr;
  return rk::kOk;
}

int32_t RK_LoadWSM(const char* path) {
  return Forward(rk::kReadFailed, [&](TSoundEngine& e) { return e.LoadWSM(path); });
}
int32_t RK_GetWSMTrackCount(void) {
  return Forward([](TSoundEngine& e) { return e.GetWSMTrackCount(); });
}
int32_t RK_GetWSMLabel(int32_t track, char* out) {
  return Forward([&](TSoundEngine& e) { return e.GetWSMLabel(track, out); });
}
int32_t RK_GetWSMName(int32_t track, char* out) {
  return Forward([&](TSoundEngine& e) { return e.GetWSMName(track, out); });
}
int32_t RK_PlayWSM(int32_t track) {
  return Forward(rk::kBadFormat, [&](TSoundEngine& e) { return e.PlayWSM(track); });
}
int32_t RK_FadeInWSM(int32_t track, int32_t step) {
  return Forward(rk::kBadFormat, [&](TSoundEngine& e) { return e.FadeInWSM(track, step); });
}
int32_t RK_FadeWSM(int32_t from, int32_t to, int32_t step) {
  return Forward([&](TSoundEngine& e) { return e.FadeWSM(from, to, step); });
}
int32_t RK_StopWSM(void) {
  return Forward([](TSoundEngine& e) { return e.StopWSM(); });
}
int32_t RK_PauseWSM(void) {
  return Forward([](TSoundEngine& e) { return e.PauseWSM(); });
}
int32_t RK_GetWSMPlaying(void) {
  return Forward([](TSoundEngine& e) { return e.GetWSMPlaying(); });
}
int32_t RK_SetWSMEnabled(int32_t on) {
  return Forward([&](TSoundEngine& e) { return e.SetWSMEnabled(on); });
}
int32_t RK_GetWSMEnabled(void) {
  return YesNo([](TSoundEngine& e) { return e.GetWSMEnabled(); });
}
int32_t RK_SetWSMVolume(int32_t volume) {
  return Forward([&](TSoundEngine& e) { return e.SetWSMVolume(volume); });
}
int32_t RK_GetWSMVolume(void) {
  return Forward([](TSoundEngine& e) { return e.GetWSMVolume(); });
}

int32_t RK_PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) {
  return Forward(rk::kBadFormat,
                 [&](TSoundEngine& e) { return e.PlayVoice(path, offset, size, volume); });
}
int32_t RK_StopVoice(void) {
  return Forward([](TSoundEngine& e) { return e.StopVoice(); });
}
int32_t RK_IsVoicePlaying(void) {
  return YesNo([](TSoundEngine& e) { return e.IsVoicePlaying(); });
}
int32_t RK_SetVoiceEnabled(int32_t on) {
  return Forward([&](TSoundEngine& e) { return e.SetVoiceEnabled(on); });
}
int32_t RK_GetVoiceEnabled(void) {
  return YesNo([](TSoundEngine& e) { return e.GetVoiceEnabled(); });
}
int32_t RK_SetVoiceVolume(int32_t volume) {
  return Forward([&](TSoundEngine& e) { return e.SetVoiceVolume(volume); });
}
int32_t RK_GetVoiceVolume(void) {
  return Forward([](TSoundEngine& e) { return e.GetVoiceVolume(); });
}

int32_t RK_PlayWav(const char* path, const char* name, int32_t offset, int32_t size, int32_t volume,
                   int32_t loops) {
  return Forward(rk::kBadFormat, [&](TSoundEngine& e) {
    return e.PlayWav(path, name, offset, size, volume, loops);
  });
}
int32_t RK_FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) {
  return Forward([&](TSoundEngine& e) { return e.FadeOutWav(name, from, to, step); });
}
int32_t RK_StopWavAll(void) {
  return Forward([](TSoundEngine& e) { return e.StopWavAll(); });
}
int32_t RK_SetWavEnabled(int32_t on) {
  return Forward([&](TSoundEngine& e) { return e.SetWavEnabled(on); });
}
int32_t RK_GetWavEnabled(void) {
  return YesNo([](TSoundEngine& e) { return e.GetWavEnabled(); });
}
int32_t RK_SetWavVolume(int32_t volume) {
  return Forward([&](TSoundEngine& e) { return e.SetWavVolume(volume); });
}
int32_t RK_GetWavVolume(void) {
  return Forward([](TSoundEngine& e) { return e.GetWavVolume(); });
}

int32_t RK_LoadStaticWav(const char* path, int32_t offset, int32_t size, const char* name) {
  return Forward(rk::kBadFormat,
                 [&](TSoundEngine& e) { return e.LoadStaticWav(path, offset, size, name); });
}
int32_t RK_PlayStaticWav(const char* name, int32_t volume) {
  return Forward([&](TSoundEngine& e) { return e.PlayStaticWav(name, volume); });
}
int32_t RK_UnloadStaticWav(const char* name) {
  return Forward([&](TSoundEngine& e) { return e.UnloadStaticWav(name); });
}

}  // extern "C"
