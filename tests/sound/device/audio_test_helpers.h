// Small helpers for the device tests: buffers made and filled in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "sound/device/audio_device.h"

namespace soundtest {

// The buffer gets exactly the size of pcm, which must therefore be a nonzero number of whole
// frames. On failure the test is marked failed and null is returned, since the fatal gtest checks
// cannot be used in a function that returns a value.
inline std::unique_ptr<audio::SoundBuffer> MakeBuffer(audio::AudioDevice& device, uint16_t channels,
                                                      uint32_t rate, uint16_t bits,
                                                      std::span<const uint8_t> pcm) {
  std::unique_ptr<audio::SoundBuffer> buffer;
  EXPECT_EQ(device.CreateBuffer(audio::MakePcmFormat(channels, rate, bits),
                                static_cast<uint32_t>(pcm.size()), buffer),
            audio::AudioResult::kOk);
  if (!buffer) return nullptr;
  audio::BufferLock lock = buffer->Lock(0, static_cast<uint32_t>(pcm.size()));
  EXPECT_TRUE(lock);
  std::memcpy(lock.bytes().data(), pcm.data(), pcm.size());
  lock.Unlock();
  return buffer;
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Bytes16(std::span<const int16_t> samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) {
    // Going through uint16_t keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is
    // stored as FE FF.
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return out;
}

// A 16-bit stereo buffer of frames frames, every sample value.
inline std::unique_ptr<audio::SoundBuffer> Constant16(audio::AudioDevice& device,
                                                      std::size_t frames, int16_t value,
                                                      uint32_t rate = 44100) {
  // Two samples per frame at two bytes each, so 1000 frames make a buffer of 4000 bytes.
  std::vector<int16_t> samples(frames * 2, value);
  return MakeBuffer(device, 2, rate, 16, Bytes16(samples));
}

}  // namespace soundtest
