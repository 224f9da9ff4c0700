/* The sound library's C interface: every function is named RK_..., takes and returns 32-bit
 * integers and 8-bit strings owned by the caller, and answers 0 for success or an error code
 * with the high bit set (getters answer the value itself). Only these 33 symbols leave the
 * library, as plain C names (no calling-convention decoration, no ordinals).
 *
 * Without an engine, or when its set-up failed, every function but RK_Init and RK_Close
 * answers 0x80000002; the yes/no getters answer 0 instead (off, not playing).
 *
 * Nothing is thrown across this interface. A failure inside a call that its own codes do
 * not name (memory running out) answers 0x80000008 from RK_Init, 0x80000004 from RK_LoadWSM,
 * 0x80000007 from the calls that open a sound, and 0x80000002 from the rest. */
#ifndef VX3_SOUND_RUSKEL_H
#define VX3_SOUND_RUSKEL_H

#include <stdint.h>

#if defined(RUSKEL_BUILDING)
#define RUSKEL_API __attribute__((visibility("default")))
#else
#define RUSKEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Engine: created by RK_Init (0, 0x80000001 when one exists, 0x80000008), ended by RK_Close. */
RUSKEL_API int32_t RK_Init(void* owner);
RUSKEL_API int32_t RK_Close(void);

/* Music container and music, tracks numbered from 1 (0 = silence). */
RUSKEL_API int32_t RK_LoadWSM(const char* path);
RUSKEL_API int32_t RK_GetWSMTrackCount(void);
RUSKEL_API int32_t RK_GetWSMLabel(int32_t track, char* out); /* out: at least 64 bytes */
RUSKEL_API int32_t RK_GetWSMName(int32_t track, char* out);  /* out: at least 64 bytes */
RUSKEL_API int32_t RK_PlayWSM(int32_t track);
RUSKEL_API int32_t RK_FadeInWSM(int32_t track, int32_t step);
RUSKEL_API int32_t RK_FadeWSM(int32_t from, int32_t to, int32_t step);
RUSKEL_API int32_t RK_StopWSM(void);
RUSKEL_API int32_t RK_PauseWSM(void);
RUSKEL_API int32_t RK_GetWSMPlaying(void);
RUSKEL_API int32_t RK_SetWSMEnabled(int32_t on);
RUSKEL_API int32_t RK_GetWSMEnabled(void);
RUSKEL_API int32_t RK_SetWSMVolume(int32_t volume);
RUSKEL_API int32_t RK_GetWSMVolume(void);

/* Voice: a section of a file (offset, size in bytes; size 0 plays nothing). */
RUSKEL_API int32_t RK_PlayVoice(const char* path, int32_t offset, int32_t size, int32_t volume);
RUSKEL_API int32_t RK_StopVoice(void);
RUSKEL_API int32_t RK_IsVoicePlaying(void);
RUSKEL_API int32_t RK_SetVoiceEnabled(int32_t on);
RUSKEL_API int32_t RK_GetVoiceEnabled(void);
RUSKEL_API int32_t RK_SetVoiceVolume(int32_t volume);
RUSKEL_API int32_t RK_GetVoiceVolume(void);

/* Sound effects: a section of a file (size 0 = to the end of the file), named for fades. */
RUSKEL_API int32_t RK_PlayWav(const char* path, const char* name, int32_t offset, int32_t size,
                              int32_t volume, int32_t loops);
RUSKEL_API int32_t RK_FadeOutWav(const char* name, int32_t from, int32_t to, int32_t step);
RUSKEL_API int32_t RK_StopWavAll(void);
RUSKEL_API int32_t RK_SetWavEnabled(int32_t on);
RUSKEL_API int32_t RK_GetWavEnabled(void);
RUSKEL_API int32_t RK_SetWavVolume(int32_t volume);
RUSKEL_API int32_t RK_GetWavVolume(void);

/* Static sounds: plain PCM WAVE preloaded under a name of up to 15 characters. */
RUSKEL_API int32_t RK_LoadStaticWav(const char* path, int32_t offset, int32_t size,
                                    const char* name);
RUSKEL_API int32_t RK_PlayStaticWav(const char* name, int32_t volume);
RUSKEL_API int32_t RK_UnloadStaticWav(const char* name);

#ifdef __cplusplus
}
#endif

#endif /* VX3_SOUND_RUSKEL_H */
