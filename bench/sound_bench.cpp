// Costs of the sound library per second of audio: the mixer summing ten playing buffers,
// and an Ogg Vorbis stream played through a channel (decoding into the buffer's halves on
// the notification thread, plus mixing) beside a plain ov_read loop over the same file: a
// 30-second piece of music encoded once at start, measured as the CPU time of every thread
// of the process. The mixer also runs against the clock on its own device thread.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sound/channel/attenuation.h"
#include "sound/channel/sound_channel.h"
#include "sound/device/audio_device.h"

namespace {

constexpr std::size_t kRate = 44100;

// 30 s of stereo music-like sound (chords of a few partials with a little noise), encoded at
// the quality games ship (about 128 kbit/s) into a file of the bench's own.
std::string EncodeThirtySeconds() {
  const std::string path = "/tmp/vx3_bench_" + std::to_string(getpid()) + ".ogg";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return {};
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, 2, 44100, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto write_pages = [&](bool flush) {
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
      std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
      std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    }
  };
  write_pages(true);
  std::mt19937 noise(9);
  constexpr long kFrames = 30L * 44100;
  constexpr int kChunk = 4096;
  for (long done = 0; done <= kFrames; done += kChunk) {
    const int n = static_cast<int>(std::min<long>(kChunk, kFrames - done));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(done + i) / 44100;
        const double root = 220.0 * std::pow(2.0, static_cast<int>(t / 2) % 5 / 12.0);
        double v = 0;
        for (const double k : {1.0, 1.25, 1.5, 2.0}) v += std::sin(2 * M_PI * root * k * t) / k;
        const double hiss = (static_cast<double>(noise() % 2001) - 1000) / 40000;
        buffer[0][i] = static_cast<float>(0.2 * v + hiss);
        buffer[1][i] = static_cast<float>(0.2 * v * std::cos(t) + hiss);
      }
    }
    vorbis_analysis_wrote(&vd, n);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        write_pages(false);
      }
    }
    if (n == 0) break;
  }
  write_pages(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(out);
  return path;
}

// The encoded file, removed at exit.
const std::string& Music() {
  struct File {
    std::string path = EncodeThirtySeconds();
    ~File() {
      if (!path.empty()) std::remove(path.c_str());
    }
  };
  static const File file;
  return file.path;
}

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

// The same ten buffers at the device rate, mixed in real time by the device's own clock thread
// (its wake-ups and lock included): the CPU of the whole process per second of wall time.
void BM_MixerInRealTime(benchmark::State& state) {
  std::unique_ptr<audio::AudioDevice> device = audio::OpenNullAudioDevice();
  std::vector<std::unique_ptr<audio::SoundBuffer>> buffers(10);
  std::mt19937 random(1);
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    const audio::PcmFormat format = audio::MakePcmFormat(2, 44100, 16);
    device->CreateBuffer(format, format.avg_bytes_per_sec * 2, buffers[i]);
    audio::BufferLock lock = buffers[i]->Lock(0, buffers[i]->Size());
    for (uint8_t& b : lock.bytes()) b = static_cast<uint8_t>(random() >> 28);
    lock.Unlock();
    buffers[i]->SetVolume(rk::Attenuation(50 + 5 * static_cast<int>(i)));
    buffers[i]->Play(true);
  }
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(1));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = seconds of wall time");
}
BENCHMARK(BM_MixerInRealTime)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One second a round: the channel's thread decodes one half of the buffer while the device
// renders a second.
void BM_OggThroughChannel(benchmark::State& state) {
  audio::ManualAudioDevice device;
  TSoundChannel channel;
  channel.AttachDevice(&device);
  if (channel.Open(Music(), 0, 0) != 0 || channel.CreateBufferSeconds(nullptr, 2) != 0 ||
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
BENCHMARK(BM_OggThroughChannel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same decoding without a channel: ov_read one second of samples a round, starting
// over at the end of the file.
void BM_OggPlainRead(benchmark::State& state) {
  OggVorbis_File vf;
  if (ov_fopen(Music().c_str(), &vf) != 0) {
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
BENCHMARK(BM_OggPlainRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
