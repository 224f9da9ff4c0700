// The PCM formats a sound buffer may hold, and the one format the device puts out.
#pragma once

#include <cstdint>

namespace audio {

inline constexpr uint16_t kFormatPcm = 1;

// The device mixes everything to 44100 Hz, 16-bit signed, stereo (left first).
inline constexpr uint32_t kOutputRate = 44100;
inline constexpr uint32_t kOutputChannels = 2;

// A buffer plays any rate in this range; outside it creation is refused.
inline constexpr uint32_t kMinRate = 100;
inline constexpr uint32_t kMaxRate = 200000;
// Size limits of one buffer in bytes.
inline constexpr uint32_t kMinBufferBytes = 4;
inline constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// Buffer volume in hundredths of a decibel: 0 is full level, kVolumeMin is silent, and
// everything between scales samples by 10^(volume / 2000).
inline constexpr int32_t kVolumeMax = 0;
inline constexpr int32_t kVolumeMin = -10000;

// A PCM wave format, fields in the order of the RIFF format chunk.
struct PcmFormat {
  uint16_t format_tag = kFormatPcm;
  uint16_t channels = 2;
  uint32_t samples_per_sec = 44100;
  uint32_t avg_bytes_per_sec = 176400;
  uint16_t block_align = 4;
  uint16_t bits_per_sample = 16;

  bool operator==(const PcmFormat&) const = default;
};

// A consistent PCM format: block align and byte rate derived from the other fields.
PcmFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

// True for the formats a buffer accepts: tag PCM, 1 or 2 channels, 8-bit unsigned or 16-bit
// signed samples, a rate of kMinRate..kMaxRate, and a block align and byte rate that agree
// with them. A source whose header contradicts itself is refused rather than guessed at.
bool IsPlayableFormat(const PcmFormat& format);

// The byte that fills silence: 0x80 for 8-bit unsigned samples, 0 for 16-bit signed ones.
inline uint8_t SilenceByte(const PcmFormat& format) {
  return format.bits_per_sample == 8 ? 0x80 : 0x00;
}

}  // namespace audio
