/*
 * Builds PCM format descriptions with their derived fields filled in, and checks that a given one
 * is supported and consistent.
 */
#include "sound/device/audio_format.h"

namespace audio {

PcmFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  PcmFormat f;
  f.format_tag = kFormatPcm;
  f.channels = channels;
  f.samples_per_sec = rate;
  f.bits_per_sample = bits;
  f.block_align = static_cast<uint16_t>(channels * (bits / 8));
  f.avg_bytes_per_sec = rate * f.block_align;
  return f;
}

bool IsPlayableFormat(const PcmFormat& format) {
  if (format.format_tag != kFormatPcm) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return false;
  if (format.samples_per_sec < kMinRate || format.samples_per_sec > kMaxRate) return false;
  const uint32_t align = format.channels * (format.bits_per_sample / 8u);
  // For 44100 Hz, 16-bit stereo, align is 2 * 2 = 4 and the byte rate 176400. The rate check above
  // keeps the product at 800000 or less, well within 32 bits.
  return format.block_align == align && format.avg_bytes_per_sec == format.samples_per_sec * align;
}

}  // namespace audio
