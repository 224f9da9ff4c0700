/*
 * Forwards each call of the sound interface to the matching RK_ function and returns the library's
 * answer unchanged, so callers see its own codes. The one thing kept here is started_, which Init
 * raises and the destructor reads to decide whether to end the engine. No call checks that Init
 * came first, so that order is up to the caller.
 */
#include "app/shell/ruskel_sound.h"

#include "sound/ruskel.h"

TRuskelSound::~TRuskelSound() {
  // The library's threads end here, before the program's own objects go.
  if (started_) RK_Close();
}

// started_ is raised before the library answers, so the destructor calls RK_Close even when
// RK_Init reports failure; only a binding whose Init was never called skips it.
int32_t TRuskelSound::Init(void* owner) {
  started_ = true;
  return RK_Init(owner);
}
int32_t TRuskelSound::LoadWSM(const char* path) {
  return RK_LoadWSM(path);
}
int32_t TRuskelSound::PlayWSM(int32_t track) {
  return RK_PlayWSM(track);
}
int32_t TRuskelSound::FadeInWSM(int32_t track, int32_t step) {
  return RK_FadeInWSM(track, step);
}
int32_t TRuskelSound::FadeWSM(int32_t from, int32_t to, int32_t step) {
  return RK_FadeWSM(from, to, step);
}
int32_t TRuskelSound::StopWSM() {
  return RK_StopWSM();
}
int32_t TRuskelSound::SetWSMEnabled(int32_t on) {
  return RK_SetWSMEnabled(on);
}
int32_t TRuskelSound::SetWSMVolume(int32_t volume) {
  return RK_SetWSMVolume(volume);
}
int32_t TRuskelSound::PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume) {
  return RK_PlayVoice(path, offset, size, volume);
}
int32_t TRuskelSound::StopVoice() {
  return RK_StopVoice();
}
int32_t TRuskelSound::IsVoicePlaying() {
  return RK_IsVoicePlaying();
}
int32_t TRuskelSound::SetVoiceEnabled(int32_t on) {
  return RK_SetVoiceEnabled(on);
}
int32_t TRuskelSound::GetVoiceEnabled() {
  return RK_GetVoiceEnabled();
}
int32_t TRuskelSound::SetVoiceVolume(int32_t volume) {
  return RK_SetVoiceVolume(volume);
}
int32_t TRuskelSound::PlayWav(const char* path, const char* name, int32_t offset, int32_t size,
                              int32_t volume, int32_t loops) {
  return RK_PlayWav(path, name, offset, size, volume, loops);
}
int32_t TRuskelSound::FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step) {
  return RK_FadeOutWav(name, from, to, step);
}
int32_t TRuskelSound::StopWavAll() {
  return RK_StopWavAll();
}
int32_t TRuskelSound::SetWavEnabled(int32_t on) {
  return RK_SetWavEnabled(on);
}
int32_t TRuskelSound::GetWavEnabled() {
  return RK_GetWavEnabled();
}
int32_t TRuskelSound::SetWavVolume(int32_t volume) {
  return RK_SetWavVolume(volume);
}
// LoadMenuSounds passes the archive as path with the entry's offset and size in it; name is what
// PlayStaticWav later asks for.
int32_t TRuskelSound::LoadStaticWav(const char* path, int32_t offset, int32_t size,
                                    const char* name) {
  return RK_LoadStaticWav(path, offset, size, name);
}
int32_t TRuskelSound::PlayStaticWav(const char* name, int32_t volume) {
  return RK_PlayStaticWav(name, volume);
}
