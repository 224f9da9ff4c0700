/*
 * Plays one source through two channels in turn, on a manual device kept for the whole process.
 * The first channel plays plain PCM whole and is gone, with its block, before the second opens the
 * same path to stream it. Each rendered step waits for the channel's thread, so output never runs
 * ahead of it.
 */
#include "tests/fuzz/sound_play.h"

#include <chrono>

extern "C" {
#include <libavutil/log.h>
}

#include "sound/channel/sound_channel.h"
#include "sound/device/audio_device.h"
#include "sound/result_codes.h"
#include "tests/fuzz/fuzz_target.h"

namespace fuzz {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kStepFrames = 4410;
constexpr int kMaxSteps = 6;

void Render(audio::ManualAudioDevice& device, const TSoundChannel& channel) {
  device.Render(kStepFrames);
  Check(channel.WaitIdle(10s), "the channel's thread keeps up");
}

}  // namespace

void PlaySource(const std::string& path) {
  static audio::ManualAudioDevice device;
  // The decoders' complaints about damaged data would fill the logs.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  static_cast<void>(quiet);
  {
    TSoundChannel channel;
    channel.AttachDevice(&device);
    // A source that does not open ends the whole call, the streamed pass included.
    if (channel.Open(path, 0, 0) != rk::kOk) return;
    if (channel.Kind() == TSoundChannel::SourceKind::kPcm) {
      const audio::PcmFormat format = channel.BufferFormat();
      if (channel.CreateBuffer(&format, static_cast<uint32_t>(channel.StaticPcmLength())) ==
          rk::kOk) {
        channel.FillStatic();
        channel.Replay();
        Render(device, channel);
      }
    }
  }
  TSoundChannel channel;
  channel.AttachDevice(&device);
  if (channel.Open(path, 0, 0) != rk::kOk) return;
  channel.CreateBufferSeconds(nullptr, 1);
  if (channel.Play(1) != rk::kOk) return;
  // At most 6 steps of 4410 frames, 26460 in all, however long the source is.
  for (int step = 0; step < kMaxSteps && channel.IsPlaying(); ++step) Render(device, channel);
  channel.Stop();
}

}  // namespace fuzz
