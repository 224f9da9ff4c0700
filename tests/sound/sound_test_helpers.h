// Helpers for the channel and engine tests: fixtures of tests/data/sound, plain decodings
// to compare with, and timelines on the manual device that let the channel's notification
// thread catch up after every step.
#pragma once

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "sound/channel/sound_channel.h"
#include "sound/device/audio_device.h"
#include "tests/support/wave_writer.h"

namespace soundtest {

using namespace std::chrono_literals;

// Generous: only a broken channel comes near it.
inline constexpr auto kThreadBound = 10s;

inline std::string FixturePath(const std::string& name) {
  return std::string(VX3_SOUND_DATA_DIR) + "/" + name;
}

inline std::string Fixture(const std::string& name) {
  auto bytes = platform::ReadWholeFile(FixturePath(name));
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes.value_or("");
}

// Polls a condition that another thread makes true, within a generous bound.
template <typename Pred>
bool Eventually(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + kThreadBound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A 16-bit mono WAVE file of samples.
inline std::string MonoWave(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
  return testkit::WaveWriter(1, rate, 16).Samples16(samples).Build();
}

// Little-endian 16-bit samples of raw bytes.
inline std::vector<int16_t> Samples16(const std::string& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                  static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return out;
}

inline std::vector<int16_t> Samples16(const std::vector<uint8_t>& bytes) {
  return Samples16(std::string(bytes.begin(), bytes.end()));
}

// The whole stream decoded by a plain ov_read loop.
inline std::vector<int16_t> DecodeOgg(const std::string& path) {
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    ADD_FAILURE() << "cannot decode " << path;
    return out;
  }
  char buffer[4096];
  int section = 0;
  for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
    const auto* s = reinterpret_cast<const uint8_t*>(buffer);
    for (long i = 0; i + 1 < got; i += 2) out.push_back(static_cast<int16_t>(s[i] | s[i + 1] << 8));
  }
  ov_clear(&vf);
  return out;
}

// Mono samples start, start + 1, ... (wrapping), so that any gap or repeat shows.
inline std::vector<int16_t> Ramp(std::size_t count, int start = 1) {
  std::vector<int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<int16_t>(static_cast<uint16_t>(start + static_cast<int>(i)));
  return out;
}

inline std::vector<int16_t> Repeat(const std::vector<int16_t>& part, int times) {
  std::vector<int16_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Renders frames in steps and lets the channel serve its notifications after each step;
// returns the left samples (mono sources feed both sides alike).
inline std::vector<int16_t> RenderSettled(audio::ManualAudioDevice& device,
                                          const TSoundChannel& channel, std::size_t frames,
                                          std::size_t step = 11025) {
  std::vector<int16_t> left;
  left.reserve(frames);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(step, frames - done);
    const std::vector<int16_t> out = device.Render(n);
    for (std::size_t i = 0; i < n; ++i) left.push_back(out[2 * i]);
    done += n;
    EXPECT_TRUE(channel.WaitIdle(kThreadBound));
  }
  return left;
}

// What the channel wrote into its streaming buffer, half after half: both halves after Play,
// then each half again once the play cursor has left it and the thread refilled it, up to
// `halves` halves or the end of the play.
inline std::vector<uint8_t> CollectStream(audio::ManualAudioDevice& device,
                                          const TSoundChannel& channel, int halves) {
  std::vector<uint8_t> out;
  audio::SoundBuffer* buffer = channel.Buffer();
  const uint32_t half = buffer->Size() / 2;
  auto read_half = [&](int index) {
    audio::BufferLock lock = buffer->Lock(index == 0 ? 0 : half, half);
    out.insert(out.end(), lock.bytes().begin(), lock.bytes().end());
  };
  EXPECT_TRUE(channel.WaitIdle(kThreadBound));
  read_half(0);
  read_half(1);
  int playing_half = 0;
  for (int n = 2; n < halves; ++n) {
    // Render until the cursor enters the other half; the one it left is refilled.
    while (buffer->IsPlaying() && static_cast<int>(buffer->Position() / half) == playing_half)
      device.Render(441);
    EXPECT_TRUE(channel.WaitIdle(kThreadBound));
    if (!buffer->IsPlaying()) break;
    read_half(playing_half);
    playing_half = 1 - playing_half;
  }
  return out;
}

}  // namespace soundtest
