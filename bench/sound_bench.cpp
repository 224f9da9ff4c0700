// Costs of the sound library per second of audio: the mixer summing ten playing buffers,
// and an Ogg Vorbis stream played through a channel (decoding into the buffer's halves on
// the notification thread, plus mixing) beside a plain ov_read loop over the same file.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sound/channel/attenuation.h"
#include "sound/device/audio_device.h"
#include "sound/channel/sound_channel.h"

namespace {

constexpr std::size_t kRate = 44100;
const std::string kOgg = std::string(VX3_SOUND_DATA_DIR) + "/tone44k.ogg";

// Ten looping two-second buffers of noise at the source rate given, at different volumes.
void BM_MixTenChannels(benchmark::State& state) {
  const auto rate = static_cast<uint32_t>(state.range(0));
  const uint16_t channels = static_cast<uint16_t>(state.range(1));
  audio::ManualAudioDevice device;
  std::vector<std::unique_ptr<audio::SoundBuffer>> buffers(10);
  std::mt19937 random(1);
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    const audio::PcmFormat format = audio::MakePcmFormat(channels, rate, 16);
    device.CreateBuffer(format, format.avg_bytes_per_sec * 2, buffers[i]);
    audio::BufferLock lock = buffers[i]->Lock(0, buffers[i]->Size());
    for (uint8_t& b : lock.bytes()) b = static_cast<uint8_t>(random() >> 28);
    lock.Unlock();
    buffers[i]->SetVolume(rk::Attenuation(50 + 5 * static_cast<int>(i)));
    buffers[i]->Play(true);
  }
  for (auto _ : state) {
    std::vector<int16_t> out = device.Render(kRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());  // items: seconds of audio
  state.SetLabel("items = seconds of audio");
}
BENCHMARK(BM_MixTenChannels)
    ->Args({44100, 2})
    ->Args({22050, 1})
    ->ArgNames({"rate", "channels"})
    ->Unit(benchmark::kMillisecond);

// One second a round: the channel's thread decodes one half of the buffer while the device
// renders a second.
void BM_OggThroughChannel(benchmark::State& state) {
  audio::ManualAudioDevice device;
  TSoundChannel channel;
  channel.AttachDevice(&device);
  if (channel.Open(kOgg, 0, 0) != 0 || channel.CreateBufferSeconds(nullptr, 2) != 0 ||
      channel.Play(TSoundChannel::kEndlessLoops) != 0) {
    state.SkipWithError("cannot play the Ogg file");
    return;
  }
  channel.WaitIdle(std::chrono::seconds(10));
  for (auto _ : state) {
    for (int half = 0; half < 2; ++half) {
      std::vector<int16_t> out = device.Render(kRate / 2);
      benchmark::DoNotOptimize(out.data());
      channel.WaitIdle(std::chrono::seconds(10));
    }
  }
  channel.Stop();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = seconds of audio");
}
BENCHMARK(BM_OggThroughChannel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decoding without a channel: ov_read one second of samples a round, starting
// over at the end of the file.
void BM_OggPlainRead(benchmark::State& state) {
  OggVorbis_File vf;
  if (ov_fopen(kOgg.c_str(), &vf) != 0) {
    state.SkipWithError("cannot open the Ogg file");
    return;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const std::size_t second = static_cast<std::size_t>(info->rate) * 2 * info->channels;
  std::vector<char> pcm(second);
  for (auto _ : state) {
    for (std::size_t got = 0; got < second;) {
      int section = 0;
      const long n =
          ov_read(&vf, pcm.data() + got, static_cast<int>(second - got), 0, 2, 1, &section);
      if (n < 0) {
        state.SkipWithError("decoding failed");
        break;
      }
      if (n == 0) {
        ov_pcm_seek(&vf, 0);
        continue;
      }
      got += static_cast<std::size_t>(n);
    }
    benchmark::DoNotOptimize(pcm.data());
  }
  ov_clear(&vf);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = seconds of audio");
}
BENCHMARK(BM_OggPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
