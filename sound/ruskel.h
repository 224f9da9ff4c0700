/* The sound library's C interface: every function is named RK_..., takes and returns 32-bit
 * integers and 8-bit strings owned by the caller, and answers 0 for success or an error code
 * with the high bit set. Only these symbols leave the library. */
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

#ifdef __cplusplus
}
#endif

#endif /* VX3_SOUND_RUSKEL_H */
