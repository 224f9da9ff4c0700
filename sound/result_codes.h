// The 32-bit result codes of the sound library: 0 for success, these for its own failures
// (high bit set), and negative codes of the Ogg Vorbis decoder passed through unchanged.
#pragma once

#include <cstdint>

namespace rk {

constexpr int32_t Code(uint32_t value) {
  return static_cast<int32_t>(value);
}

inline constexpr int32_t kOk = 0;
inline constexpr int32_t kEngineExists = Code(0x80000001);   // RK_Init a second time
inline constexpr int32_t kNoEngine = Code(0x80000002);       // or: channel has no open source
inline constexpr int32_t kOpenFailed = Code(0x80000003);     // file cannot be opened
inline constexpr int32_t kReadFailed = Code(0x80000004);     // file read failed
inline constexpr int32_t kBadStructure = Code(0x80000005);   // short first read, broken RIFF
inline constexpr int32_t kBadFadeArgs = Code(0x80000006);    // fade arguments inconsistent
inline constexpr int32_t kBadFormat = Code(0x80000007);      // format not recognised / usable
inline constexpr int32_t kDeviceSetup = Code(0x80000008);    // audio device set-up failed
inline constexpr int32_t kNoDevice = Code(0x80000009);       // channel has no device
inline constexpr int32_t kNoBuffer = Code(0x8000000A);       // channel has no buffer
inline constexpr int32_t kBufferCreate = Code(0x8000000B);   // buffer creation failed
inline constexpr int32_t kLockFailed = Code(0x8000000C);     // buffer lock failed
inline constexpr int32_t kBadTrack = Code(0x8000000D);       // track number out of range
inline constexpr int32_t kNotifyFailed = Code(0x8000000E);   // notifications cannot be set
inline constexpr int32_t kStaticPlaying = Code(0x8000000F);  // static sound is playing
inline constexpr int32_t kBadVolume = Code(0x80000010);      // volume outside 0..100
inline constexpr int32_t kEffectsBusy = Code(0x80000011);    // all effect channels busy
inline constexpr int32_t kNoSuchEffect = Code(0x80000012);   // no playing effect of that name
inline constexpr int32_t kOggReopen = Code(0x80000013);      // Ogg stream cannot be reopened
inline constexpr int32_t kConversion = Code(0x80000014);     // compressed data conversion failed
inline constexpr int32_t kMusicOff = Code(0x80000015);       // music disabled or no track
inline constexpr int32_t kNoStaticSlot = Code(0x80000017);   // no free static slot
inline constexpr int32_t kNoSuchStatic = Code(0x80000018);   // no static sound of that name

}  // namespace rk
