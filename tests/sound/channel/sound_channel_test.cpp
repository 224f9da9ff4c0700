#include "sound/channel/sound_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sound/channel/attenuation.h"
#include "sound/result_codes.h"
#include "tests/sound/channel/riff_builder.h"
#include "tests/sound/sound_test_helpers.h"
#include "tests/support/le_write.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace {

using soundtest::Chunk;
using soundtest::Eventually;
using soundtest::FormatBody;
using soundtest::MonoWave;
using soundtest::Ramp;
using soundtest::RenderSettled;
using soundtest::Repeat;
using soundtest::Riff;
using Kind = TSoundChannel::SourceKind;

constexpr std::size_t kRate = 44100;

class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() { channel_.AttachDevice(&device_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    return dir_.Write(name, bytes).string();
  }

  // Opens bytes written to a file, makes the two-second buffer and plays.
  void Start(const std::string& bytes, int32_t loops, int32_t offset = 0, int32_t size = 0) {
    ASSERT_EQ(channel_.Open(Write("sound", bytes), offset, size), rk::kOk);
    ASSERT_EQ(channel_.CreateBufferSeconds(nullptr, 2), rk::kOk);
    ASSERT_EQ(channel_.Play(loops), rk::kOk);
  }

  std::vector<int16_t> Render(std::size_t frames) {
    return RenderSettled(device_, channel_, frames);
  }

  testkit::TempDir dir_;
  audio::ManualAudioDevice device_;
  TSoundChannel channel_;
};

TEST_F(ChannelTest, OpenDetectsTheFormatAndReportsBrokenSources) {
  const std::string fmt = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
  const std::string data = Chunk("data", "abcd");
  std::string big_fmt = FormatBody(1, 1, 22050, 16);
  testkit::AppendLe16(big_fmt, 300);
  big_fmt.append(300, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    int32_t expected;
  };
  const Case cases[] = {
      {"plain PCM", Riff("WAVE", fmt + data), rk::kOk},
      {"another chunk before the format", Riff("WAVE", Chunk("LIST", "INFOxyz") + fmt + data),
       rk::kOk},
      {"a RIFF form of another kind first", Riff("AVI ", "abcd") + Riff("WAVE", fmt + data),
       rk::kOk},
      {"a format chunk beyond the record", Riff("WAVE", Chunk("fmt ", big_fmt) + data), rk::kOk},
      {"a torn last frame", Riff("WAVE", fmt + Chunk("data", "abcde")), rk::kOk},
      {"three bytes", "RIF", rk::kBadStructure},
      {"neither RIFF nor Ogg", std::string("MThd\0\0\0\6", 8), rk::kBadFormat},
      {"not a WAVE form", Riff("AVI ", fmt + data), rk::kBadStructure},
      {"no format chunk", Riff("WAVE", data), rk::kBadStructure},
      {"a format chunk of 14 bytes",
       Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 22050, 16).substr(0, 14)) + data),
       rk::kBadStructure},
      {"a format chunk past the file's end",
       Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 22050, 16), 0xFFFFFFF0)), rk::kBadStructure},
      {"data only before the format", Riff("WAVE", data + fmt), rk::kBadStructure},
      {"no data chunk", Riff("WAVE", fmt), rk::kBadStructure},
      {"mu-law at 2 Hz", Riff("WAVE", Chunk("fmt ", FormatBody(7, 1, 2, 8)) + data),
       rk::kBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(channel_.Open(Write("case.wav", c.bytes), 0, 0), c.expected);
    if (c.expected == rk::kOk) {
      EXPECT_EQ(channel_.Kind(), Kind::kPcm);
      EXPECT_EQ(channel_.PcmLength(), 4);
      EXPECT_EQ(channel_.BufferFormat(), audio::MakePcmFormat(1, 22050, 16));
    }
  }
  EXPECT_EQ(channel_.Open((dir_ / "missing.wav").string(), 0, 0), rk::kOpenFailed);

  const int32_t ogg = channel_.Open(Write("bad.ogg", "OggS and no stream after it"), 0, 0);
  EXPECT_LT(ogg, 0) << "the decoder's own code";
  EXPECT_GT(ogg, -1000);

  // A data chunk that claims more than the file holds is held to what is there; a stream
  // inside a larger file is found at its offset.
  const std::string torn = Riff("WAVE", fmt + Chunk("data", "abcdefgh", 1000000));
  ASSERT_EQ(channel_.Open(Write("torn.wav", "prefix" + torn), 6, 0), rk::kOk);
  EXPECT_EQ(channel_.PcmLength(), 8);
}

TEST_F(ChannelTest, PlayAndReplayNeedDeviceSourceAndBuffer) {
  TSoundChannel fresh;
  EXPECT_EQ(fresh.Play(1), rk::kNoDevice);
  EXPECT_EQ(fresh.Replay(), rk::kNoDevice);
  EXPECT_EQ(fresh.CreateBufferSeconds(nullptr, 2), rk::kNoDevice);
  fresh.AttachDevice(&device_);
  EXPECT_EQ(fresh.Play(1), rk::kNoEngine) << "no source";
  EXPECT_EQ(fresh.Replay(), rk::kNoEngine);
  ASSERT_EQ(fresh.Open(Write("a.wav", MonoWave(Ramp(100))), 0, 0), rk::kOk);
  EXPECT_EQ(fresh.Play(1), rk::kNoBuffer);
  EXPECT_EQ(fresh.Replay(), rk::kNoBuffer);
  EXPECT_EQ(fresh.FillStatic(), rk::kNoBuffer);
  EXPECT_FALSE(fresh.IsPlaying());
}

TEST_F(ChannelTest, StreamRefillsHalvesInTurnLoopsWithoutGapAndEnds) {
  const std::vector<int16_t> ramp = Ramp(3 * kRate);  // longer than the buffer
  Start(MonoWave(ramp), 2);
  EXPECT_TRUE(channel_.IsPlaying());
  EXPECT_EQ(Render(6 * kRate), Repeat(ramp, 2));
  // The last data fills the second half up to its end; a silent half follows, and the
  // refill after it ends the play as the cursor comes round.
  EXPECT_FALSE(channel_.IsPlaying());
  for (int16_t s : Render(kRate / 10)) ASSERT_EQ(s, 0);
}

TEST_F(ChannelTest, ShortPcmPlaysOnceWhateverItsLoops) {
  const std::vector<int16_t> ramp = Ramp(kRate / 2);
  Start(MonoWave(ramp), 3);
  const std::vector<int16_t> first = Render(kRate / 4);
  EXPECT_TRUE(channel_.IsPlaying());
  std::vector<int16_t> heard = first;
  const std::vector<int16_t> rest = Render(kRate / 4);
  heard.insert(heard.end(), rest.begin(), rest.end());
  EXPECT_EQ(heard, ramp);
  EXPECT_FALSE(channel_.IsPlaying()) << "ends with its data";
  for (int16_t s : Render(kRate / 4)) ASSERT_EQ(s, 0);
}

TEST_F(ChannelTest, LoopsZeroPlaysSilenceAndStopsAtTheFirstNotification) {
  Start(MonoWave(Ramp(3 * kRate)), 0);
  EXPECT_TRUE(channel_.WaitIdle(soundtest::kThreadBound));
  EXPECT_FALSE(channel_.IsPlaying());
  for (int16_t s : device_.Render(1000)) ASSERT_EQ(s, 0);
}

// 8-bit samples are unsigned around 0x80: the silence after the end is 0x80 too, not a
// full-scale negative step.
TEST_F(ChannelTest, EightBitStreamEndsInItsOwnSilence) {
  std::vector<uint8_t> bytes(5 * kRate / 2);  // longer than the buffer: streamed
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(1 + i % 253);
  Start(testkit::WaveWriter(1, kRate, 8).Samples8(bytes).Build(), 1);
  EXPECT_EQ(channel_.Buffer()->Format(), audio::MakePcmFormat(1, kRate, 8));
  std::vector<int16_t> expected;
  for (uint8_t b : bytes) expected.push_back(static_cast<int16_t>((b - 128) * 256));
  expected.resize(4 * kRate, 0);
  EXPECT_EQ(Render(4 * kRate), expected);
}

// A failing lock gives 0x8000000C: when a buffer is made, when Play writes the first half,
// and on the notification thread, where the play ends early.
TEST_F(ChannelTest, AFailingLockEndsThePlay) {
  const std::vector<int16_t> ramp = Ramp(3 * kRate);
  ASSERT_EQ(channel_.Open(Write("sound", MonoWave(ramp)), 0, 0), rk::kOk);
  device_.FailLocks(1);
  EXPECT_EQ(channel_.CreateBufferSeconds(nullptr, 2), rk::kLockFailed);
  ASSERT_EQ(channel_.CreateBufferSeconds(nullptr, 2), rk::kOk);
  device_.FailLocks(1);
  EXPECT_EQ(channel_.Play(1), rk::kLockFailed);
  EXPECT_FALSE(channel_.IsPlaying());

  Start(MonoWave(ramp), 1);
  ASSERT_TRUE(channel_.WaitIdle(soundtest::kThreadBound));  // the second half is written
  device_.FailLocks(1);  // the refill of the first half, once the cursor leaves it
  EXPECT_EQ(Render(kRate), std::vector<int16_t>(ramp.begin(), ramp.begin() + kRate));
  EXPECT_FALSE(channel_.IsPlaying()) << "ended two seconds early";
  for (int16_t s : Render(kRate / 10)) ASSERT_EQ(s, 0);
}

// A source whose reads fail in the middle: the refill fails and the play ends early.
TEST_F(ChannelTest, AReadFailureInTheMiddleEndsThePlay) {
  const std::vector<int16_t> ramp = Ramp(3 * kRate);
  channel_.FailSourceReadsAfter(5 * kRate);  // 2.5 s of 16-bit mono: the third half fails
  Start(MonoWave(ramp), 1);
  EXPECT_EQ(Render(kRate), std::vector<int16_t>(ramp.begin(), ramp.begin() + kRate));
  EXPECT_FALSE(channel_.IsPlaying());
  for (int16_t s : Render(kRate / 10)) ASSERT_EQ(s, 0);
}

TEST_F(ChannelTest, OggLoopsWithoutGapThenEnds) {
  const std::string ogg = soundtest::Fixture("tone44k.ogg");
  const std::vector<int16_t> decoded = soundtest::DecodeOgg(soundtest::FixturePath("tone44k.ogg"));
  ASSERT_EQ(decoded.size(), kRate / 4);

  Start(ogg, 2);
  std::vector<int16_t> expected = Repeat(decoded, 2);
  expected.resize(kRate, 0);
  EXPECT_EQ(Render(kRate), expected);
  EXPECT_FALSE(channel_.IsPlaying()) << "silence to the half's end, a silent half, then the end";

  // Endless, from a window inside a larger file.
  const std::string file = std::string(1000, 'j') + ogg + std::string(500, 'k');
  Start(file, 99, 1000, static_cast<int32_t>(ogg.size()));
  EXPECT_EQ(Render(5 * kRate / 2), Repeat(decoded, 10));
  EXPECT_TRUE(channel_.IsPlaying());
  channel_.Stop();
  EXPECT_FALSE(channel_.IsPlaying());
}

TEST_F(ChannelTest, APassThatDeliversNothingEndsTheStream) {
  tagWSMTRACK endless{};
  endless.PartCount = 1;
  endless.Parts[0].LoopCount = 99;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"an Ogg stream without samples", soundtest::Fixture("empty.ogg")},
      {"an empty data chunk", MonoWave({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    channel_.SetTrack(&endless);  // streamed, and endless if nothing stopped it
    Start(c.bytes, 99);
    Render(kRate);
    EXPECT_FALSE(channel_.IsPlaying());
  }
}

TEST_F(ChannelTest, PauseHoldsThePositionAndStopEndsAPausedPlay) {
  const std::vector<int16_t> ramp = Ramp(3 * kRate);
  Start(MonoWave(ramp), 1);
  const std::vector<int16_t> before = Render(kRate / 2);
  channel_.TogglePause();
  EXPECT_TRUE(channel_.IsPaused());
  EXPECT_TRUE(channel_.IsPlaying());
  for (int16_t s : Render(kRate / 2)) ASSERT_EQ(s, 0);
  channel_.TogglePause();
  EXPECT_FALSE(channel_.IsPaused());
  const std::vector<int16_t> after = Render(kRate);
  EXPECT_EQ(std::vector<int16_t>(ramp.begin(), ramp.begin() + kRate / 2), before);
  EXPECT_EQ(std::vector<int16_t>(ramp.begin() + kRate / 2, ramp.begin() + 3 * kRate / 2), after);

  channel_.TogglePause();
  channel_.Stop();
  EXPECT_FALSE(channel_.IsPlaying());
  EXPECT_FALSE(channel_.IsPaused());
}

TEST_F(ChannelTest, FadesChangeTheLevelAndAFadeToZeroStops) {
  Start(MonoWave(Ramp(3 * kRate)), 99);
  ASSERT_EQ(channel_.SetVolume(80), 80);

  // Step 0 ends at once, where it started, and stops nothing.
  ASSERT_EQ(channel_.StartFade(50, 0, 0), rk::kOk);
  channel_.EndFade();
  EXPECT_EQ(channel_.Buffer()->Volume(), rk::Attenuation(40));
  EXPECT_TRUE(channel_.IsPlaying());

  // Up to the full level of the channel's volume; still playing.
  ASSERT_EQ(channel_.StartFade(0, 100, 50), rk::kOk);
  EXPECT_TRUE(Eventually([&] { return channel_.Buffer()->Volume() == rk::Attenuation(80); }));
  EXPECT_TRUE(channel_.IsPlaying());

  // Down to 0: the channel stops.
  ASSERT_EQ(channel_.StartFade(100, 0, -50), rk::kOk);
  EXPECT_TRUE(Eventually([&] { return !channel_.IsPlaying(); }));
  EXPECT_EQ(channel_.Buffer()->Volume(), audio::kVolumeMin);
  EXPECT_EQ(channel_.GetVolume(), 80) << "a fade leaves the stored volume";
}

// Every play and stop ends the running fade and joins its thread first, so a fade that
// reached 0 just before a stop can never stop the play that follows.
TEST_F(ChannelTest, AStoppedFadeNeverStopsALaterPlay) {
  const std::string wave = MonoWave(Ramp(3 * kRate));
  for (int i = 0; i < 20; ++i) {
    Start(wave, 99);
    channel_.StartFade(100, 0, -100);  // reaches 0 with its first change
    channel_.Stop();
    Start(wave, 99);
    channel_.EndFade();  // joins whatever fade thread is left
    EXPECT_TRUE(channel_.IsPlaying()) << "round " << i;
  }
}

TEST_F(ChannelTest, StaticSoundsReplayFromTheStartWithoutAThread) {
  const std::vector<int16_t> ramp = Ramp(4410);
  ASSERT_EQ(channel_.Open(Write("click.wav", MonoWave(ramp)), 0, 0), rk::kOk);
  const audio::PcmFormat format = channel_.BufferFormat();
  ASSERT_EQ(channel_.CreateBuffer(&format, static_cast<uint32_t>(channel_.StaticPcmLength())),
            rk::kOk);
  ASSERT_EQ(channel_.FillStatic(), 8820);

  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(channel_.Replay(), rk::kOk);
    EXPECT_FALSE(channel_.IsPlaying());
    std::vector<int16_t> out = device_.Render(5000);
    std::vector<int16_t> left;
    for (std::size_t i = 0; i < 4410; ++i) left.push_back(out[2 * i]);
    EXPECT_EQ(left, ramp);
    EXPECT_EQ(out[std::size_t{2} * 4410], 0);
  }
  // A replay while it sounds neither stops nor rewinds it.
  channel_.Replay();
  device_.Render(100);
  channel_.Replay();
  EXPECT_EQ(device_.Render(1)[0], ramp[100]);
}

// Compressed WAVE streams through the decoder: sox's own decoding of each file (see the
// decoder's test for the tolerances), looped without a gap.
TEST_F(ChannelTest, CompressedWaveStreamsAsSoxDecodesIt) {
  const audio::PcmFormat mono8k = audio::MakePcmFormat(1, 8000, 16);
  const std::pair<const char*, int> fixtures[] = {
      {"ms_adpcm", 64}, {"ima_adpcm", 16}, {"alaw", 1}, {"mulaw", 1}};
  for (const auto& [name, tolerance] : fixtures) {
    SCOPED_TRACE(name);
    const std::vector<int16_t> reference =
        soundtest::Samples16(soundtest::Fixture(std::string(name) + ".s16"));
    ASSERT_EQ(channel_.Open(soundtest::FixturePath(std::string(name) + ".wav"), 0, 0), rk::kOk);
    EXPECT_EQ(channel_.Kind(), Kind::kCompressed);
    ASSERT_EQ(channel_.CreateBufferSeconds(&mono8k, 2), rk::kOk);
    ASSERT_EQ(channel_.Play(5), rk::kOk);
    const std::vector<int16_t> heard =
        soundtest::Samples16(soundtest::CollectStream(device_, channel_, 4));
    std::vector<int16_t> expected = Repeat(reference, 5);
    expected.resize(heard.size(), 0);
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
      ASSERT_NEAR(heard[i], expected[i], tolerance) << "sample " << i;
    channel_.Stop();
  }
}

TEST_F(ChannelTest, CompressedWaveConvertsToTheChannelsPresentFormat) {
  const std::string alaw = soundtest::FixturePath("alaw.wav");
  ASSERT_EQ(channel_.Open(alaw, 0, 0), rk::kOk);
  ASSERT_EQ(channel_.CreateBufferSeconds(nullptr, 2), rk::kOk);
  EXPECT_EQ(channel_.Buffer()->Format(), audio::MakePcmFormat(2, 44100, 16)) << "a new channel";

  // After a 22050 Hz mono Ogg stream the same file converts to 22050 Hz mono.
  ASSERT_EQ(channel_.Open(soundtest::FixturePath("tone22k.ogg"), 0, 0), rk::kOk);
  ASSERT_EQ(channel_.Open(alaw, 0, 0), rk::kOk);
  ASSERT_EQ(channel_.CreateBufferSeconds(nullptr, 2), rk::kOk);
  EXPECT_EQ(channel_.Buffer()->Format(), audio::MakePcmFormat(1, 22050, 16));
  ASSERT_EQ(channel_.Play(1), rk::kOk);
  const std::vector<int16_t> heard =
      soundtest::Samples16(soundtest::CollectStream(device_, channel_, 2));
  std::size_t last = 0;
  for (std::size_t i = 0; i < heard.size(); ++i)
    if (heard[i] != 0) last = i;
  EXPECT_NEAR(static_cast<double>(last), 1600.0 * 22050 / 8000, 30) << "0.2 s of sound";
}

// Parts of a compressed track: converted bytes still waiting when a part ends are heard
// before the next part.
TEST_F(ChannelTest, CompressedPartsFollowWithoutLosingConvertedBytes) {
  testkit::WsmWriter writer;
  const int ima = writer.AddStream(soundtest::Fixture("ima_adpcm.wav"));
  writer.AddTrack({"T", "T", {{4, ima}, {1, ima}}, {}});
  const std::string path = Write("music.wsm", writer.Build());
  WsmContainer container;
  ASSERT_EQ(container.Load(path), rk::kOk);
  const tagWSMTRACK* track = container.Track(1);
  ASSERT_NE(track, nullptr);
  const std::optional<WsmStream> stream = container.FirstPartStream(*track);
  ASSERT_TRUE(stream.has_value());

  const audio::PcmFormat mono8k = audio::MakePcmFormat(1, 8000, 16);
  channel_.SetTrack(track);
  ASSERT_EQ(channel_.Open(path, stream->offset, stream->size), rk::kOk);
  ASSERT_EQ(channel_.CreateBufferSeconds(&mono8k, 2), rk::kOk);
  ASSERT_EQ(channel_.Play(4), rk::kOk);
  // Four passes of 4040 bytes end 160 bytes past the first half.
  const std::vector<int16_t> heard =
      soundtest::Samples16(soundtest::CollectStream(device_, channel_, 4));
  std::vector<int16_t> expected =
      Repeat(soundtest::Samples16(soundtest::Fixture("ima_adpcm.s16")), 5);
  expected.resize(heard.size(), 0);
  for (std::size_t i = 0; i < heard.size(); ++i)
    ASSERT_NEAR(heard[i], expected[i], 16) << "sample " << i;
}

}  // namespace
