/*
 * These tests step an audio device by hand: sound advances when a test calls Render, which returns
 * interleaved stereo 16-bit output, so out[2 * n] is the left sample of frame n. That makes cursor
 * positions, raised marks and mixed values exact to the frame. The tests go from buffer creation
 * and locking, through notifications and volume, to mixing, resampling and looping, and end with
 * the events and the device factory. Events are taken with TryTake, which also clears them, so the
 * order of the checks matters: a raise left untaken would show up in a later check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "sound/device/audio_device.h"
#include "sound/device/audio_mixer.h"
#include "tests/sound/device/audio_test_helpers.h"

namespace {

using audio::AudioResult;
using audio::AutoResetEvent;
using audio::PcmFormat;
using audio::PositionNotification;
using soundtest::Bytes16;
using soundtest::Constant16;
using soundtest::MakeBuffer;

TEST(AudioFormatTest, BufferCreationChecksFormatAndSize) {
  struct Case {
    PcmFormat format;
    uint32_t bytes;
    AudioResult expected;
  };
  // A stereo 16-bit frame takes 2 * 2 = 4 bytes, so an alignment of 2 contradicts the other
  // fields.
  PcmFormat bad_align = audio::MakePcmFormat(2, 44100, 16);
  bad_align.block_align = 2;
  // Mono 8-bit at 22050 Hz consumes 22050 bytes a second, so 44100 disagrees with the rate and the
  // alignment.
  PcmFormat bad_rate_bytes = audio::MakePcmFormat(1, 22050, 8);
  bad_rate_bytes.avg_bytes_per_sec = 44100;
  PcmFormat not_pcm = audio::MakePcmFormat(1, 22050, 16);
  not_pcm.format_tag = 2;
  // The rates 100 and 200000 are accepted while 99 and 200001 are not, so both limits are
  // inclusive. The last two rows have a good format and fail on size: 3 bytes is not a whole
  // 4-byte frame, and 0x10000000 is a multiple of 4, so it is refused for being too large.
  const Case cases[] = {
      {audio::MakePcmFormat(1, 100, 8), 4, AudioResult::kOk},
      {audio::MakePcmFormat(2, 200000, 16), 800000, AudioResult::kOk},
      {audio::MakePcmFormat(1, 99, 8), 100, AudioResult::kBadFormat},
      {audio::MakePcmFormat(1, 200001, 16), 100, AudioResult::kBadFormat},
      {audio::MakePcmFormat(3, 44100, 16), 120, AudioResult::kBadFormat},
      {audio::MakePcmFormat(2, 44100, 24), 120, AudioResult::kBadFormat},
      {audio::MakePcmFormat(0, 44100, 16), 120, AudioResult::kBadFormat},
      {bad_align, 100, AudioResult::kBadFormat},
      {bad_rate_bytes, 100, AudioResult::kBadFormat},
      {not_pcm, 100, AudioResult::kBadFormat},
      {audio::MakePcmFormat(2, 44100, 16), 3, AudioResult::kInvalidParam},
      {audio::MakePcmFormat(2, 44100, 16), 0x10000000, AudioResult::kInvalidParam},
  };
  audio::ManualAudioDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.format.channels << "ch " << c.format.samples_per_sec << "Hz "
                 << c.format.bits_per_sample << "bit, " << c.bytes << " bytes");
    std::unique_ptr<audio::SoundBuffer> buffer;
    EXPECT_EQ(device.CreateBuffer(c.format, c.bytes, buffer), c.expected);
    // A refused request must not hand out a buffer along with its error code.
    EXPECT_EQ(buffer != nullptr, c.expected == AudioResult::kOk);
  }
}

TEST(SoundBufferTest, StartsSilentAndLocksOnlyRangesInside) {
  audio::ManualAudioDevice device;
  std::unique_ptr<audio::SoundBuffer> eight;
  ASSERT_EQ(device.CreateBuffer(audio::MakePcmFormat(1, 22050, 8), 64, eight), AudioResult::kOk);
  audio::BufferLock lock = eight->Lock(0, 64);
  // The lock converts to bool, and its bytes may be read only after this check, so a failure here
  // has to end the test.
  ASSERT_TRUE(lock);
  EXPECT_EQ(std::vector<uint8_t>(lock.bytes().begin(), lock.bytes().end()),
            std::vector<uint8_t>(64, 0x80))
      << "8-bit silence is 0x80";
  lock.Unlock();
  eight->Play(false);
  // The byte 0x80 is the midpoint of unsigned 8-bit samples and mixes to (128 - 128) * 256 = 0.
  for (int16_t s : device.Render(16)) ASSERT_EQ(s, 0);

  // An empty range is refused, as is one that runs past the end: 60 + 5 = 65 exceeds the 64 bytes.
  // The range 60 + 4 ends exactly at the size and is allowed.
  EXPECT_FALSE(eight->Lock(0, 0));
  EXPECT_FALSE(eight->Lock(60, 5));
  EXPECT_FALSE(eight->Lock(65, 1));
  EXPECT_TRUE(eight->Lock(60, 4));
}

TEST(SoundBufferTest, NotificationsAtStartMiddleAndStop) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 1000, 100);  // 4000 bytes, 1000 frames
  auto start = std::make_shared<AutoResetEvent>();
  auto middle = std::make_shared<AutoResetEvent>();
  auto stop = std::make_shared<AutoResetEvent>();
  // Offsets are in bytes, and a 16-bit stereo frame has 4 of them, so 2000 is frame 500 of 1000.
  const PositionNotification marks[] = {{0, start}, {2000, middle}};
  ASSERT_EQ(buffer->SetNotifications(marks, stop), AudioResult::kOk);

  buffer->Play(true);
  EXPECT_TRUE(start->TryTake()) << "play from 0 reaches offset 0 at once";
  // Marks cannot be replaced while the buffer plays, even by the same set.
  EXPECT_EQ(buffer->SetNotifications(marks, stop), AudioResult::kInvalidCall);

  // After 499 frames the cursor is at byte 1996, one frame short of the mark.
  device.Render(499);
  EXPECT_FALSE(middle->TryTake());
  device.Render(1);  // the cursor reaches frame 500 = byte 2000
  EXPECT_TRUE(middle->TryTake());
  EXPECT_EQ(buffer->Position(), 2000u);
  // Reaching the end in a loop raises the mark at offset 0 again but not the stop event, because
  // the buffer keeps playing.
  device.Render(500);  // wraps to 0
  EXPECT_TRUE(start->TryTake());
  EXPECT_FALSE(middle->TryTake());
  EXPECT_FALSE(stop->TryTake());
  EXPECT_TRUE(buffer->IsPlaying());

  // The cursor goes on from 0 to 250 * 4 = 1000, which is where Stop must leave it.
  device.Render(250);
  buffer->Stop();
  EXPECT_TRUE(stop->TryTake()) << "the stop event fires inside Stop";
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->Position(), 1000u) << "Stop keeps the position";
  buffer->Stop();
  EXPECT_FALSE(stop->TryTake()) << "Stop on a stopped buffer raises nothing";

  // Resuming mid-buffer raises nothing until the middle is reached.
  buffer->Play(true);
  EXPECT_FALSE(start->TryTake());
  // Resumed at frame 250, the cursor reaches the middle mark after 250 more frames.
  device.Render(250);
  EXPECT_TRUE(middle->TryTake());
  EXPECT_FALSE(start->TryTake());

  // Paused and resumed exactly on a mark: it was raised once in this pass, and stays so.
  buffer->Stop();
  EXPECT_TRUE(stop->TryTake());
  buffer->Play(true);
  EXPECT_FALSE(middle->TryTake());
  // From frame 500 these 500 frames end exactly on the wrap, so the cursor rests on the mark at 0
  // when the buffer is stopped below.
  device.Render(500);
  EXPECT_TRUE(start->TryTake()) << "the next pass raises it again";
  buffer->Stop();
  // The position is 0, as at the first Play of this test, but this time the mark was already
  // raised by the wrap and must not be raised twice for one arrival.
  buffer->Play(true);
  EXPECT_FALSE(start->TryTake());
}

TEST(SoundBufferTest, OneShotEndStopsAtZeroAndRaisesEndAndStop) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 100, 1000);
  auto end = std::make_shared<AutoResetEvent>();
  auto stop = std::make_shared<AutoResetEvent>();
  // An offset equal to the size is valid and stands for the end of the data, which a one-shot
  // reaches before its position returns to 0.
  const PositionNotification marks[] = {{buffer->Size(), end}};
  ASSERT_EQ(buffer->SetNotifications(marks, stop), AudioResult::kOk);

  buffer->Play(false);
  // The buffer holds 100 frames, so frame 99 is the last with sound and the other 50 rendered
  // frames are silence.
  std::vector<int16_t> out = device.Render(150);
  EXPECT_EQ(out[std::size_t{2} * 99], 1000);
  EXPECT_EQ(out[std::size_t{2} * 100], 0) << "nothing after the end";
  EXPECT_TRUE(end->TryTake());
  EXPECT_TRUE(stop->TryTake());
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->Position(), 0u);

  // Replayed, it plays from 0 again.
  buffer->Play(false);
  out = device.Render(10);
  EXPECT_EQ(out[0], 1000);
  // Ten frames of 4 bytes put the cursor at 40, which shows that the replay began at 0.
  EXPECT_EQ(buffer->Position(), 40u);
}

TEST(SoundBufferTest, RefusesBadNotifications) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 10, 0);
  auto e = std::make_shared<AutoResetEvent>();
  // Ten frames are 40 bytes. Offset 40 would still be the end mark, so 41 is the first offset
  // refused.
  const PositionNotification past_end[] = {{41, e}};
  EXPECT_EQ(buffer->SetNotifications(past_end, nullptr), AudioResult::kInvalidParam);
  const PositionNotification no_event[] = {{0, nullptr}};
  EXPECT_EQ(buffer->SetNotifications(no_event, nullptr), AudioResult::kInvalidParam);
}

// Volume is in hundredths of a decibel, from 0 for full level down to -10000 for silence. At -2000
// the factor is 10^-1, which turns 20000 into 2000; at -6000 it is 10^-3, which leaves 20. The
// tolerance of 1.0 allows for rounding to whole samples.
TEST(SoundBufferTest, VolumeScalesByTenToTheHundredthsOver2000) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 64, 20000);
  buffer->Play(true);
  for (int32_t volume : {0, -1, -446, -2000, -2772, -6000, -9210, -9999}) {
    ASSERT_EQ(buffer->SetVolume(volume), AudioResult::kOk);
    const double expected = 20000 * std::pow(10.0, volume / 2000.0);
    for (int16_t s : device.Render(8)) EXPECT_NEAR(s, expected, 1.0) << "volume " << volume;
  }
  ASSERT_EQ(buffer->SetVolume(-10000), AudioResult::kOk);
  for (int16_t s : device.Render(8)) EXPECT_EQ(s, 0);
  // Both values lie one step outside the range, and the refused calls must leave the last accepted
  // volume in place.
  EXPECT_EQ(buffer->SetVolume(1), AudioResult::kInvalidParam);
  EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::kInvalidParam);
  EXPECT_EQ(buffer->Volume(), -10000);
}

TEST(SoundBufferTest, VolumeSetFromAnotherThreadTakesEffectByTheNextPeriod) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 64, 20000);
  buffer->Play(true);
  // The join makes sure that the volume is set before the next Render, whose first sample must
  // already be 20000 / 10.
  std::thread([&] { EXPECT_EQ(buffer->SetVolume(-2000), AudioResult::kOk); }).join();
  EXPECT_EQ(device.Render(1)[0], 2000);
}

// The four sample layouts, each summed into one output: 8-bit as (x - 128) * 256, mono on
// both sides at full level.
TEST(MixerTest, SumsEightAndSixteenBitMonoAndStereo) {
  audio::ManualAudioDevice device;
  const uint8_t mono8[] = {0x90, 0x90, 0x90, 0x90};    // 16 * 256 = 4096
  const uint8_t stereo8[] = {0x70, 0xA0, 0x70, 0xA0};  // -4096, 8192
  const auto mono16 = Bytes16(std::vector<int16_t>{100, 100});
  const auto stereo16 = Bytes16(std::vector<int16_t>{1, -2, 1, -2});
  auto a = MakeBuffer(device, 1, 44100, 8, mono8);
  auto b = MakeBuffer(device, 2, 44100, 8, stereo8);
  auto c = MakeBuffer(device, 1, 44100, 16, mono16);
  auto d = MakeBuffer(device, 2, 44100, 16, stereo16);
  struct Step {
    audio::SoundBuffer* buffer;
    int16_t left;
    int16_t right;
  };
  // The sums are written out as running totals. The left side goes 4096, 0, 100, 101 and the right
  // side 4096, 12288, 12388, 12386.
  const Step steps[] = {{a.get(), 4096, 4096},
                        {b.get(), 4096 - 4096 + 0, 4096 + 8192},
                        {c.get(), 100, 8192 + 4096 + 100},
                        {d.get(), 101, 8192 + 4096 + 100 - 2}};
  // Each step adds one more playing buffer; the expected sums build up in turn.
  for (const Step& s : steps) {
    // The earlier buffers go on looping, so each one's constant level stays in the later sums. The
    // third output sample checks the left side of the second frame too.
    s.buffer->Play(true);
    std::vector<int16_t> out = device.Render(2);
    EXPECT_EQ(out[0], s.left);
    EXPECT_EQ(out[1], s.right);
    EXPECT_EQ(out[2], s.left);
  }
}

TEST(MixerTest, SaturatesTheSum) {
  audio::ManualAudioDevice device;
  auto loud = Constant16(device, 8, 30000);
  auto louder = Constant16(device, 8, 30000);
  auto low = Constant16(device, 8, -30000);
  auto lower = Constant16(device, 8, -30000);
  loud->Play(true);
  louder->Play(true);
  // The sum of 60000 does not fit 16 bits and must be clamped, where plain truncation would wrap
  // it to a negative value.
  EXPECT_EQ(device.Render(1)[0], 32767);
  // The positive voices have to stop first, or they would cancel the negative ones to 0 and
  // nothing would be clamped.
  loud->Stop();
  louder->Stop();
  low->Play(true);
  lower->Play(true);
  EXPECT_EQ(device.Render(1)[0], -32768);
}

TEST(MixerTest, ResamplesOtherRatesLinearly) {
  audio::ManualAudioDevice device;
  // 22050 Hz: every source frame lasts two output frames, the second halfway to the next.
  const auto ramp = Bytes16(std::vector<int16_t>{0, 0, 1000, 1000, 2000, 2000, 3000, 3000});
  auto half = MakeBuffer(device, 2, 22050, 16, ramp);
  half->Play(false);
  std::vector<int16_t> out = device.Render(10);
  // The last source frame has no successor to blend with, so it is held: 3000 appears twice before
  // the silence.
  const int16_t expected_left[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(out[2 * i], expected_left[i]) << "frame " << i;
  EXPECT_FALSE(half->IsPlaying()) << "4 frames at half rate end after 8 output frames";

  // 88200 Hz: every other source frame; 11025 Hz: four output frames per source frame.
  auto fast = MakeBuffer(device, 2, 88200, 16, ramp);
  // At twice the output rate the cursor moves two source frames per output frame: it reads frames
  // 0 and 2, then reaches the end at 4, so the third output frame is silent.
  fast->Play(false);
  out = device.Render(3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 2000);
  EXPECT_EQ(out[4], 0);
  EXPECT_FALSE(fast->IsPlaying());

  auto slow = MakeBuffer(device, 2, 11025, 16, ramp);
  slow->Play(false);
  // The steps are a quarter of a source frame, so output frame 1 is 250 and frame 4 is 1000. After
  // five frames the cursor is at source frame 1.25, and Position reports the whole frame, byte 4.
  out = device.Render(5);
  EXPECT_EQ(out[2], 250);
  EXPECT_EQ(out[8], 1000);
  EXPECT_EQ(slow->Position(), 4u);
}

TEST(MixerTest, BuffersMuchSmallerThanAPeriodLoopAndEndInTime) {
  audio::ManualAudioDevice device;
  // 128 bytes: 32 frames that loop 32 times within one 1024-frame period.
  std::vector<int16_t> ramp(64);
  for (std::size_t i = 0; i < 32; ++i) ramp[2 * i] = ramp[2 * i + 1] = static_cast<int16_t>(i);
  auto tiny = MakeBuffer(device, 2, 44100, 16, Bytes16(ramp));
  auto wrap = std::make_shared<AutoResetEvent>();
  const PositionNotification at_zero[] = {{0, wrap}};
  ASSERT_EQ(tiny->SetNotifications(at_zero, nullptr), AudioResult::kOk);
  tiny->Play(true);
  ASSERT_TRUE(wrap->TryTake());
  // Since 1024 is 32 * 32, frame 1024 is the start of a lap again and frame 1028 holds the value
  // 4. The five extra frames leave the cursor at 5 * 4 = 20 bytes.
  std::vector<int16_t> out = device.Render(1024 + 5);
  EXPECT_EQ(out[std::size_t{2} * 1024], 0);
  EXPECT_EQ(out[std::size_t{2} * 1028], 4);
  // The wrap is passed 32 times in this call, yet an event holds just one raise, so a waiter
  // cannot count laps with it.
  EXPECT_TRUE(wrap->TryTake());
  EXPECT_TRUE(tiny->IsPlaying());
  EXPECT_EQ(tiny->Position(), 5u * 4);
  // Left playing, this buffer would add its ramp to the silence checked below.
  tiny->Stop();

  // A ten-frame one-shot ends inside the period; the rest of it is silence.
  auto blip = Constant16(device, 10, 7);
  auto stop = std::make_shared<AutoResetEvent>();
  ASSERT_EQ(blip->SetNotifications({}, stop), AudioResult::kOk);
  blip->Play(false);
  out = device.Render(1024);
  EXPECT_EQ(out[std::size_t{2} * 9], 7);
  EXPECT_EQ(out[std::size_t{2} * 10], 0);
  EXPECT_TRUE(stop->TryTake());
}

// 16-bit samples as a buffer of bits-bit samples holds them, and each as the mixer widens it.
struct Samples {
  std::vector<uint8_t> bytes;
  std::vector<int32_t> wide;
};
// For 8 bits the low byte is dropped first: 12345 >> 8 is 48, stored as 176, and the mixer is
// expected to widen it to 48 * 256 = 12288. The expected output is computed from these widened
// values, so the loss of precision is not counted as a mixing error.
Samples Encode(const std::vector<int16_t>& pcm, uint16_t bits) {
  Samples s;
  for (const int16_t v : pcm) {
    if (bits == 8) {
      s.bytes.push_back(static_cast<uint8_t>((v >> 8) + 128));
      s.wide.push_back((v >> 8) * 256);
    } else {
      s.bytes.push_back(static_cast<uint8_t>(v));
      s.bytes.push_back(static_cast<uint8_t>(v >> 8));
      s.wide.push_back(v);
    }
  }
  return s;
}

// A voice at the output rate takes whole frames with no interpolation: every sample, the
// extremes included, scaled by each volume's gain with rounding, over a loop's wrap and
// marks, and a one-shot's end inside a period.
TEST(MixerTest, OutputRateVoicesScaleEverySampleExactly) {
  // The list starts with both extremes and values around zero. The ramp after it runs from -32000
  // to 53 * 1213 - 32000 = 32289 and so stays inside 16 bits.
  std::vector<int16_t> pcm = {-32768, 32767, -1, 1, 0, 12345, -23456, 255, -256, 32766};
  for (int i = 0; i < 54; ++i) pcm.push_back(static_cast<int16_t>(i * 1213 - 32000));
  const std::size_t samples = pcm.size();  // 64
  for (const uint16_t bits : {uint16_t{8}, uint16_t{16}}) {
    for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
      for (const int32_t volume : {0, -1, -600, -5000, -9999}) {
        SCOPED_TRACE(testing::Message()
                     << bits << "-bit, " << channels << " channels, volume " << volume);
        const Samples encoded = Encode(pcm, bits);
        const std::vector<uint8_t>& bytes = encoded.bytes;
        const std::vector<int32_t>& wide = encoded.wide;
        audio::ManualAudioDevice device;
        auto voice = MakeBuffer(device, channels, 44100, bits, bytes);
        const std::size_t frames = samples / channels;
        auto wrap = std::make_shared<AutoResetEvent>();
        auto middle = std::make_shared<AutoResetEvent>();
        const uint32_t frame_bytes = channels * bits / 8u;
        const PositionNotification marks[] = {{0, wrap}, {5 * frame_bytes, middle}};
        ASSERT_EQ(voice->SetNotifications(marks, nullptr), AudioResult::kOk);
        ASSERT_EQ(voice->SetVolume(volume), AudioResult::kOk);
        voice->Play(true);
        // Play raises the mark at 0 at once. It is taken here so that the first period's check
        // sees just the raises caused by rendering.
        ASSERT_TRUE(wrap->TryTake());
        const int64_t gain = audio::GainQ16(volume);
        // This recomputes the mixer's arithmetic: the gain is a 16.16 fixed-point factor, and
        // adding 0x8000, half of one unit, rounds before the shift. The frame number runs on over
        // laps, so in stereo with 32 frames, frame 40 reads frame 8, samples 16 and 17. Mono gives
        // both sides the same sample.
        auto scaled = [&](std::size_t frame, int side) {
          const std::size_t i = frame % frames * channels + (channels == 2 ? side : 0);
          return static_cast<int16_t>((wide[i] * gain + 0x8000) >> 16);
        };
        // Three periods of 50 frames: wraps inside the first and later ones.
        for (std::size_t period = 0; period < 3; ++period) {
          const std::vector<int16_t> out = device.Render(50);
          for (std::size_t n = 0; n < 50; ++n) {
            const std::size_t frame = period * 50 + n;
            ASSERT_EQ(out[2 * n], scaled(frame, 0)) << "frame " << frame;
            ASSERT_EQ(out[2 * n + 1], scaled(frame, 1)) << "frame " << frame;
          }
          // A mark is raised when the cursor reaches its frame (in any lap) in this period.
          auto reached = [&](std::size_t mark) {
            for (std::size_t f = period * 50 + 1; f <= period * 50 + 50; ++f)
              if (f % frames == mark) return true;
            return false;
          };
          EXPECT_EQ(middle->TryTake(), reached(5)) << "period " << period;
          EXPECT_EQ(wrap->TryTake(), reached(0)) << "period " << period;
        }
        // Both layouts give 150 % 64 = 150 % 32 = 22, so the cursor is at frame 22.
        EXPECT_EQ(voice->Position(), 150 % frames * frame_bytes);
        // Once from here: it ends at the buffer's end with silence after it.
        voice->Play(false);
        const std::size_t left = frames - 150 % frames;
        const std::vector<int16_t> out = device.Render(left + 3);
        EXPECT_EQ(out[2 * (left - 1)], scaled(frames - 1, 0));
        EXPECT_EQ(out[2 * left], 0);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(voice->Position(), 0u);
      }
    }
  }
}

TEST(MixerTest, DestroyedBufferLeavesTheMix) {
  audio::ManualAudioDevice device;
  auto buffer = Constant16(device, 8, 500);
  buffer->Play(true);
  EXPECT_EQ(device.Render(1)[0], 500);
  // The buffer is destroyed while it is still playing, and the device must not read it again.
  buffer.reset();
  EXPECT_EQ(device.Render(1)[0], 0);
}

TEST(EventTest, WaitReportsTheLowestRaisedEventFirst) {
  AutoResetEvent e0, e1, e2;
  AutoResetEvent* events[] = {&e0, &e1, &e2};
  // The events are raised out of order, while the waits must answer by array index. Each wait
  // takes the one event it reports, so the fourth finds nothing and times out.
  e2.Set();
  e0.Set();
  e1.Set();
  e1.Set();  // raised twice, reported once
  EXPECT_EQ(audio::WaitForAny(events), 0);
  EXPECT_EQ(audio::WaitForAny(events), 1);
  EXPECT_EQ(audio::WaitForAny(events), 2);
  EXPECT_EQ(audio::WaitForAny(events, std::chrono::milliseconds(1)), audio::kWaitTimeout);

  // A null entry is skipped but keeps its place, so the answer is index 1. The earlier waits
  // cleared e2, so this one depends on the raise from the thread.
  AutoResetEvent* with_gap[] = {nullptr, &e2};
  std::thread raiser([&] { e2.Set(); });
  EXPECT_EQ(audio::WaitForAny(with_gap), 1) << "woken by a raise from another thread";
  raiser.join();
}

TEST(AudioDeviceTest, InstalledFactoryGivesTheEngineItsDevice) {
  audio::ManualAudioDevice* made = nullptr;
  audio::SetAudioDeviceFactory([&made] {
    auto device = std::make_unique<audio::ManualAudioDevice>();
    made = device.get();
    return device;
  });
  std::unique_ptr<audio::AudioDevice> device = audio::OpenAudioDevice();
  // The factory captures a local variable by reference, so it has to be removed before the test
  // returns.
  audio::SetAudioDeviceFactory(nullptr);
  EXPECT_EQ(device.get(), made);
  EXPECT_EQ(device->Name(), "manual");
}

}  // namespace
