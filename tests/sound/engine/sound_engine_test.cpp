/*
 * These tests run a whole TSoundEngine on a manual device and compare what is heard, and what the
 * engine reports, with known ramps written to temporary files. The fixture installs a device
 * factory, lets Init open the device through it and keeps a plain pointer for rendering. The
 * engine also gets a sleep function that records its pauses instead of waiting. Music, voice,
 * effects and static sounds are then tested in turn, each with its own rules for volume, names and
 * switches. Where a result comes after the call has returned, as with fades, the test polls for
 * it.
 */
#include "sound/engine/sound_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "sound/channel/attenuation.h"
#include "sound/result_codes.h"
#include "tests/sound/sound_test_helpers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace {

using soundtest::Eventually;
using soundtest::MonoWave;
using soundtest::Ramp;
using soundtest::Repeat;
using namespace std::chrono_literals;

// Lengths are written as fractions of this rate, so kRate / 5 is 8820 samples, or 0.2 s.
constexpr std::size_t kRate = 44100;

TEST(AttenuationTest, NaturalLogarithmInHundredthsOfADecibel) {
  // The values follow 2000 * ln(volume / 100), cut toward zero: 50 gives -1386.29 and so -1386,
  // and 35 gives -2099.6 and so -2099. Volume 0 has no logarithm and maps to the device's minimum.
  // Since the device reads the number as hundredths of a decibel, volume 50 plays at about a fifth
  // of the full amplitude, not at half.
  const std::pair<int, int> cases[] = {{0, -10000}, {1, -9210},  {2, -7824},  {10, -4605},
                                       {25, -2772}, {35, -2099}, {50, -1386}, {70, -713},
                                       {80, -446},  {99, -20},   {100, 0}};
  TSoundEngine engine;
  for (const auto& [volume, hundredths] : cases)
    EXPECT_EQ(engine.GetAttenuation(volume), hundredths) << "volume " << volume;
}

// Nothing thrown inside reaches the C caller: a device that cannot be set up leaves a
// silent engine, and a call that throws answers its failure code.
TEST(EngineFailureTest, ExceptionsBecomeResultCodes) {
  audio::SetAudioDeviceFactory(
      []() -> std::unique_ptr<audio::AudioDevice> { throw std::bad_alloc(); });
  TSoundEngine engine;
  EXPECT_EQ(engine.Init(nullptr), rk::kDeviceSetup);
  // An empty factory takes the throwing one away, which would otherwise stay installed for the
  // tests that follow.
  audio::SetAudioDeviceFactory({});
  EXPECT_FALSE(engine.IsReady());
  EXPECT_EQ(engine.MusicChannel(), nullptr);
}

// Each test gets a new engine, device and temporary directory, so track numbers, volumes and
// occupied channels do not carry over from one test to the next.
class EngineTest : public ::testing::Test {
 protected:
  // Ramps that tell the parts apart: A, B and C start far from each other.
  const std::vector<int16_t> a_ = Ramp(kRate * 3 / 10, 1);
  const std::vector<int16_t> b_ = Ramp(kRate / 5, 20001);
  const std::vector<int16_t> c_ = Ramp(kRate / 10, -20000);

  void SetUp() override {
    // Init calls this factory and the engine takes ownership of the device. The lambda captures
    // the fixture, so it is removed as soon as Init has used it.
    audio::SetAudioDeviceFactory([this] {
      auto device = std::make_unique<audio::ManualAudioDevice>();
      device_ = device.get();
      return device;
    });
    ASSERT_EQ(engine_.Init(nullptr), rk::kOk);
    audio::SetAudioDeviceFactory({});
    ASSERT_NE(device_, nullptr);
    ASSERT_EQ(engine_.Device(), device_);
    // Full level, so that what is heard is what the streams hold.
    ASSERT_EQ(engine_.SetWSMVolume(100), 100);
  }

  // Tracks: 1 endless, 2 short and once, 3 broken, 4 an intro and an endless body,
  // 5 Ogg parts, 6 a later part with loop count 0.
  std::string WriteMusic(const std::string& name = "VX3.wsm") {
    // A part pairs a loop count with a stream index, and 99 is the count used for the endless
    // ones. The file has three streams, so index 9 in the third track names none and opening that
    // track must fail. Tracks are numbered from 1 in the order they are added.
    testkit::WsmWriter w;
    const int a = w.AddStream(MonoWave(a_));
    const int b = w.AddStream(MonoWave(b_));
    const int ogg = w.AddStream(soundtest::Fixture("tone44k.ogg"));
    w.AddTrack({"BGM01", "Endless", {{99, a}}, {}});
    w.AddTrack({"BGM02", "Short", {{1, b}}, {}});
    w.AddTrack({"BGM03", "Broken", {{1, 9}}, {}});
    w.AddTrack({"BGM04", "Intro", {{1, a}, {99, b}}, {}});
    w.AddTrack({"BGM05", "Ogg", {{1, ogg}, {2, ogg}}, {}});
    w.AddTrack({"BGM06", "Zero", {{1, a}, {0, b}}, {}});
    return dir_.Write(name, w.Build()).string();
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    return dir_.Write(name, bytes).string();
  }

  // The result has one sample per frame, so it can be compared directly with the mono ramps. The
  // device's own Render returns two samples per frame.
  std::vector<int16_t> Render(const TSoundChannel* channel, std::size_t frames) {
    return soundtest::RenderSettled(*device_, *channel, frames);
  }

  testkit::TempDir dir_;
  std::vector<std::chrono::milliseconds> sleeps_;
  // Points into the device that the engine owns, so it is valid while engine_ lives.
  audio::ManualAudioDevice* device_ = nullptr;
  // Declared last and so destroyed first: its sleep function writes to sleeps_, and its open files
  // lie in dir_, so both must outlive it.
  TSoundEngine engine_{[this](std::chrono::milliseconds ms) { sleeps_.push_back(ms); }};
};

// The music state as a table: each call, its result, and then the current track number,
// whether the music channel plays, and how many 110 ms switch pauses were taken so far.
TEST_F(EngineTest, MusicStateMachine) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  TSoundEngine& e = engine_;
  struct Step {
    const char* call;
    // Building the table runs nothing. The calls are made one by one in the loop below, and a row
    // depends on the state left by the rows before it, so rows cannot be reordered or removed
    // alone.
    std::function<int32_t()> run;
    int32_t result;
    int32_t number;
    bool playing;
    // The count is cumulative. A pause comes when PlayWSM replaces or stops something: a current
    // track, even the broken one that never sounded, or a track still fading out with number 0.
    // StopWSM and SetWSMEnabled take none.
    std::size_t pauses;
  };
  // The number and the sound can differ. A broken track becomes current although nothing plays, so
  // asking for it again succeeds without another attempt. A fade to silence clears the number at
  // once while the channel still sounds. With music off, PlayWSM just remembers the track, and
  // switching music on starts it. The enable flag is read from its low byte, so 0x100 counts as 0.
  // Fades are refused for equal ends, a step pointing away from the target, or levels outside 0 to
  // 100, and a fade-in with step 0 does nothing.
  const Step steps[] = {
      {"PlayWSM(7)", [&] { return e.PlayWSM(7); }, rk::kBadTrack, 0, false, 0},
      {"PlayWSM(-1)", [&] { return e.PlayWSM(-1); }, rk::kBadTrack, 0, false, 0},
      {"PlayWSM(1)", [&] { return e.PlayWSM(1); }, rk::kOk, 1, true, 0},
      {"PlayWSM(1) again", [&] { return e.PlayWSM(1); }, rk::kOk, 1, true, 0},
      {"PlayWSM(2)", [&] { return e.PlayWSM(2); }, rk::kOk, 2, true, 1},
      {"PlayWSM(0)", [&] { return e.PlayWSM(0); }, rk::kOk, 0, false, 2},
      {"PlayWSM(0) again", [&] { return e.PlayWSM(0); }, rk::kOk, 0, false, 2},
      {"FadeWSM without a track", [&] { return e.FadeWSM(100, 0, -10); }, rk::kMusicOff, 0, false,
       2},
      {"PlayWSM(3) broken", [&] { return e.PlayWSM(3); }, rk::kOpenFailed, 3, false, 2},
      {"PlayWSM(3) again", [&] { return e.PlayWSM(3); }, rk::kOk, 3, false, 2},
      {"PlayWSM(1)", [&] { return e.PlayWSM(1); }, rk::kOk, 1, true, 3},
      {"FadeWSM(0, 0, 5)", [&] { return e.FadeWSM(0, 0, 5); }, rk::kBadFadeArgs, 1, true, 3},
      {"FadeWSM(0, 50, -5)", [&] { return e.FadeWSM(0, 50, -5); }, rk::kBadFadeArgs, 1, true, 3},
      {"FadeWSM(50, 120, 5)", [&] { return e.FadeWSM(50, 120, 5); }, rk::kBadFadeArgs, 1, true, 3},
      {"FadeWSM(-5, 50, 5)", [&] { return e.FadeWSM(-5, 50, 5); }, rk::kBadFadeArgs, 1, true, 3},
      {"FadeWSM(100, 0, -1)", [&] { return e.FadeWSM(100, 0, -1); }, rk::kOk, 0, true, 3},
      {"PlayWSM(1) during the fade", [&] { return e.PlayWSM(1); }, rk::kOk, 1, true, 4},
      {"SetWSMEnabled(0)", [&] { return e.SetWSMEnabled(0); }, rk::kOk, 0, false, 4},
      {"FadeWSM while off", [&] { return e.FadeWSM(100, 0, -10); }, rk::kMusicOff, 0, false, 4},
      {"SetWSMEnabled(1)", [&] { return e.SetWSMEnabled(1); }, rk::kOk, 0, false, 4},
      {"SetWSMEnabled(0x100) is off", [&] { return e.SetWSMEnabled(0x100); }, rk::kOk, 0, false, 4},
      {"PlayWSM(2) while off", [&] { return e.PlayWSM(2); }, rk::kOk, 2, false, 4},
      {"SetWSMEnabled(1) starts it", [&] { return e.SetWSMEnabled(1); }, rk::kOk, 2, true, 4},
      {"StopWSM", [&] { return e.StopWSM(); }, rk::kOk, 0, false, 4},
      {"FadeInWSM(1, 0)", [&] { return e.FadeInWSM(1, 0); }, rk::kOk, 0, false, 4},
      {"FadeInWSM(7, 5)", [&] { return e.FadeInWSM(7, 5); }, rk::kBadTrack, 0, false, 4},
      {"FadeInWSM(1, 50)", [&] { return e.FadeInWSM(1, 50); }, rk::kOk, 1, true, 4},
      {"FadeInWSM(1, 50) again", [&] { return e.FadeInWSM(1, 50); }, rk::kOk, 1, true, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.call);
    // The call has to come first, since the three checks after it describe the state it leaves.
    EXPECT_EQ(s.run(), s.result);
    EXPECT_EQ(e.GetWSMPlaying(), s.number);
    EXPECT_EQ(e.MusicChannel()->IsPlaying(), s.playing);
    EXPECT_EQ(sleeps_.size(), s.pauses);
  }
  for (auto pause : sleeps_) EXPECT_EQ(pause, 110ms);
}

TEST_F(EngineTest, ATrackThatEndedStaysCurrent) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  ASSERT_EQ(engine_.PlayWSM(2), rk::kOk);
  std::vector<int16_t> expected = b_;
  // The track has 8820 samples and the rest of the two seconds is filled with zeros, so the
  // comparison also proves silence after the end.
  expected.resize(2 * kRate, 0);
  EXPECT_EQ(Render(engine_.MusicChannel(), 2 * kRate), expected);
  EXPECT_FALSE(engine_.MusicChannel()->IsPlaying());
  EXPECT_EQ(engine_.GetWSMPlaying(), 2);
  // The request names the track that is still current, so it succeeds without a restart. To hear
  // it again, a caller has to stop it or change the track first.
  EXPECT_EQ(engine_.PlayWSM(2), rk::kOk);
  EXPECT_FALSE(engine_.MusicChannel()->IsPlaying()) << "not started again";
  EXPECT_TRUE(sleeps_.empty());
}

TEST_F(EngineTest, PartsFollowEachOtherWithoutAGap) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  const TSoundChannel* music = engine_.MusicChannel();
  {
    SCOPED_TRACE("an intro, then an endless body");
    ASSERT_EQ(engine_.PlayWSM(4), rk::kOk);
    std::vector<int16_t> expected = a_;
    // Twenty rounds of 0.2 s after the 0.3 s intro make 4.3 s, more than the three seconds
    // rendered, and the surplus is cut off. Naming the vector in the loop header keeps it alive
    // while the loop runs.
    for (const auto& b = Repeat(b_, 20); int16_t s : b) expected.push_back(s);
    expected.resize(3 * kRate);
    EXPECT_EQ(Render(music, 3 * kRate), expected);
    EXPECT_TRUE(music->IsPlaying());
  }
  {
    SCOPED_TRACE("Ogg parts: once, then twice");
    // The endless body of track 4 is still playing here, so this also checks that nothing of the
    // old track is heard after a switch.
    ASSERT_EQ(engine_.PlayWSM(5), rk::kOk);
    const std::vector<int16_t> tone = soundtest::DecodeOgg(soundtest::FixturePath("tone44k.ogg"));
    // The loop counts 1 and 2 on the same stream add up to three rounds of the tone.
    std::vector<int16_t> expected = Repeat(tone, 3);
    expected.resize(2 * kRate, 0);
    EXPECT_EQ(Render(music, 2 * kRate), expected);
    EXPECT_FALSE(music->IsPlaying());
  }
  {
    SCOPED_TRACE("a later part with loop count 0 plays once");
    ASSERT_EQ(engine_.PlayWSM(6), rk::kOk);
    std::vector<int16_t> expected = a_;
    expected.insert(expected.end(), b_.begin(), b_.end());
    expected.resize(2 * kRate, 0);
    EXPECT_EQ(Render(music, 2 * kRate), expected);
    EXPECT_FALSE(music->IsPlaying());
  }
}

TEST_F(EngineTest, AReloadedContainerLeavesThePlayingTrackItsOwnRecord) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  ASSERT_EQ(engine_.PlayWSM(4), rk::kOk);
  // This takes 0.1 s of the 0.3 s intro, so the change of part still lies ahead when the container
  // is replaced.
  const std::vector<int16_t> intro = Render(engine_.MusicChannel(), kRate / 10);

  testkit::WsmWriter other;
  other.AddTrack({"X", "X", {{1, other.AddStream(MonoWave(c_))}}, {}});
  ASSERT_EQ(engine_.LoadWSM(Write("other.wsm", other.Build()).c_str()), rk::kOk);
  // The new container is already in use for queries, while the playing track goes on with the
  // parts of the old one.
  EXPECT_EQ(engine_.GetWSMTrackCount(), 1);

  std::vector<int16_t> heard = intro;
  for (int16_t s : Render(engine_.MusicChannel(), kRate)) heard.push_back(s);
  // The 4410 samples heard before the reload and the 44100 after it must join into one unbroken
  // run of intro and body, with nothing lost or repeated at the reload.
  std::vector<int16_t> expected = a_;
  for (const auto& b = Repeat(b_, 10); int16_t s : b) expected.push_back(s);
  expected.resize(heard.size());
  EXPECT_EQ(heard, expected);
}

TEST_F(EngineTest, MusicVolumeFadesAndPause) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  TSoundChannel* music = engine_.MusicChannel();
  EXPECT_EQ(engine_.GetWSMVolume(), 100);
  ASSERT_EQ(engine_.SetWSMVolume(60), 60);
  ASSERT_EQ(engine_.FadeInWSM(1, 50), rk::kOk);
  // The fade moves on by itself after FadeInWSM returns and needs no rendered frames, so its end
  // is polled for.
  EXPECT_TRUE(Eventually([&] { return music->Buffer()->Volume() == rk::Attenuation(60); }))
      << "the fade rises to the music volume";
  EXPECT_EQ(music->GetVolume(), 60);

  EXPECT_EQ(engine_.SetWSMVolume(40), 40);
  // Outside a fade, a new music volume reaches the device buffer within the call, so no polling is
  // needed.
  EXPECT_EQ(music->Buffer()->Volume(), rk::Attenuation(40)) << "at once";
  EXPECT_EQ(engine_.SetWSMVolume(101), rk::kBadVolume);
  EXPECT_EQ(engine_.GetWSMVolume(), 40);

  // PauseWSM is a toggle: the first call pauses and the second resumes. While paused the channel
  // must give pure silence.
  engine_.PauseWSM();
  EXPECT_TRUE(music->IsPaused());
  for (int16_t s : Render(music, kRate / 4)) ASSERT_EQ(s, 0);
  engine_.PauseWSM();
  EXPECT_FALSE(music->IsPaused());
  bool sounds = false;
  for (int16_t s : Render(music, kRate / 4)) sounds = sounds || s != 0;
  EXPECT_TRUE(sounds);

  ASSERT_EQ(engine_.FadeWSM(100, 0, -25), rk::kOk);
  // The track stops being current as soon as the fade begins, though the channel sounds until the
  // level reaches silence. That is why PlayWSM(1) below counts as a new start.
  EXPECT_EQ(engine_.GetWSMPlaying(), 0);
  EXPECT_TRUE(Eventually([&] { return !music->IsPlaying(); })) << "silence stops the track";
  EXPECT_EQ(music->Buffer()->Volume(), audio::kVolumeMin);
  EXPECT_EQ(engine_.PlayWSM(1), rk::kOk) << "the faded track may start again";
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(EngineTest, VoicePlayingClearsWhenTheVoiceHasEnded) {
  const std::string pcm = Write("voice.wav", MonoWave(Ramp(kRate / 2)));
  const std::string ogg = soundtest::FixturePath("tone44k.ogg");
  const TSoundChannel* voice = engine_.VoiceChannel();

  // A short PCM voice lies whole in its buffer and ends with its data.
  ASSERT_EQ(engine_.PlayVoice(pcm.c_str(), 0, 1 << 20, 100), rk::kOk);
  EXPECT_EQ(engine_.IsVoicePlaying(), 1);
  // One frame short of the voice's 22050 the flag must still be set, and the last frame has to
  // clear it.
  Render(voice, kRate / 2 - 1);
  EXPECT_EQ(engine_.IsVoicePlaying(), 1);
  Render(voice, 1);
  EXPECT_EQ(engine_.IsVoicePlaying(), 0);

  // A streamed voice: its half is completed with silence, a silent half follows, and the
  // refill after that ends it, one second after the start for a 0.25 s voice.
  ASSERT_EQ(engine_.PlayVoice(ogg.c_str(), 0, 1 << 20, 100), rk::kOk);
  Render(voice, kRate - 1);
  EXPECT_EQ(engine_.IsVoicePlaying(), 1);
  Render(voice, 1);
  EXPECT_EQ(engine_.IsVoicePlaying(), 0);
}

TEST_F(EngineTest, VoiceRequests) {
  const std::string long_voice = Write("voice.wav", MonoWave(Ramp(3 * kRate)));
  TSoundChannel* voice = engine_.VoiceChannel();
  ASSERT_EQ(engine_.SetVoiceVolume(50), 50);
  ASSERT_EQ(engine_.PlayVoice(long_voice.c_str(), 0, 1 << 20, 80), rk::kOk);
  // The request is scaled by the voice volume: 80 * 50 / 100 = 40.
  EXPECT_EQ(voice->GetVolume(), 40);
  EXPECT_EQ(voice->Buffer()->Volume(), rk::Attenuation(40));
  // The new setting is used by the next PlayVoice. This differs from the music volume, which acts
  // on the playing track.
  EXPECT_EQ(engine_.SetVoiceVolume(20), 20);
  EXPECT_EQ(voice->GetVolume(), 40) << "a playing voice keeps its volume";

  EXPECT_EQ(engine_.PlayVoice(long_voice.c_str(), 0, 0, 100), rk::kOk);
  EXPECT_EQ(engine_.IsVoicePlaying(), 1) << "size 0 leaves the voice playing";
  // Opening the file comes after the old voice is stopped, so a failed request leaves silence, not
  // the previous voice.
  EXPECT_EQ(engine_.PlayVoice((dir_ / "none.ogg").c_str(), 0, 100, 100), rk::kOpenFailed);
  EXPECT_EQ(engine_.IsVoicePlaying(), 0) << "the old voice stopped first";

  ASSERT_EQ(engine_.PlayVoice(long_voice.c_str(), 0, 1 << 20, 100), rk::kOk);
  EXPECT_EQ(engine_.SetVoiceEnabled(0), rk::kOk);
  EXPECT_EQ(engine_.GetVoiceEnabled(), 0);
  EXPECT_EQ(engine_.IsVoicePlaying(), 0);
  // PlayVoice does not look at the enabled switch. Turning it off stops the current voice, but
  // callers have to check it before they start another.
  EXPECT_EQ(engine_.PlayVoice(long_voice.c_str(), 0, 1 << 20, 100), rk::kOk)
      << "the switch is the caller's to ask";
  EXPECT_EQ(engine_.IsVoicePlaying(), 1);
  EXPECT_EQ(engine_.StopVoice(), rk::kOk);
  EXPECT_EQ(engine_.IsVoicePlaying(), 0);
}

TEST_F(EngineTest, EffectChannels) {
  const std::string rain = Write("rain.wav", MonoWave(Ramp(3 * kRate)));
  ASSERT_EQ(engine_.SetWavVolume(70), 70);
  ASSERT_EQ(engine_.PlayWav(rain.c_str(), "Rain", 0, 0, 50, 99), rk::kOk);
  // The effect's own 50 is scaled by the general 70 to 35, whose attenuation is -2099.
  EXPECT_EQ(engine_.EffectChannel(0)->GetVolume(), 35);
  EXPECT_EQ(engine_.EffectChannel(0)->Buffer()->Volume(), -2099);
  EXPECT_EQ(engine_.SetWavVolume(101), rk::kBadVolume);
  EXPECT_EQ(engine_.GetWavVolume(), 70);

  // Seven names beside the playing "Rain" occupy all the effect channels, so the ninth request
  // must be refused. The first name is a two-byte character whose second byte, 0x61, is also the
  // ASCII code of a lower-case letter.
  const std::string names[] = {"\x83\x61", "b", "c", "d", "e", "f", "g"};
  for (const std::string& name : names)
    ASSERT_EQ(engine_.PlayWav(rain.c_str(), name.c_str(), 0, 0, 100, 99), rk::kOk);
  EXPECT_EQ(engine_.PlayWav(rain.c_str(), "ninth", 0, 0, 100, 1), rk::kEffectsBusy);

  EXPECT_EQ(engine_.FadeOutWav("snow", 0, 0, 0), rk::kNoSuchEffect);
  EXPECT_EQ(engine_.FadeOutWav(nullptr, 0, 0, 0), rk::kNoSuchEffect);
  // The second byte here is 0x41, the upper-case partner of 0x61. Folding byte by byte would
  // wrongly match the effect started above, so lead bytes must be recognised first.
  EXPECT_EQ(engine_.FadeOutWav("\x83\x41", 0, 0, 0), rk::kNoSuchEffect)
      << "a Shift-JIS trail byte is not a letter";
  EXPECT_EQ(engine_.FadeOutWav("RAIN", 0, 0, 0), rk::kOk) << "letters fold; step 0 stops";
  EXPECT_FALSE(engine_.EffectChannel(0)->IsPlaying());
  // Without a name the effect is known by its path, which the fade below uses to find it. The
  // channel freed by stopping "RAIN" is reused.
  EXPECT_EQ(engine_.PlayWav(rain.c_str(), nullptr, 0, 0, 100, 1), rk::kOk);
  EXPECT_TRUE(engine_.EffectChannel(0)->IsPlaying()) << "the first free channel";
  EXPECT_EQ(engine_.FadeOutWav(rain.c_str(), 100, 0, -100), rk::kOk) << "named by its path";
  // A fade with a nonzero step stops the channel some time after the call returns, unlike step 0,
  // which has stopped it by then.
  EXPECT_TRUE(Eventually([&] { return !engine_.EffectChannel(0)->IsPlaying(); }));

  EXPECT_EQ(engine_.SetWavEnabled(0), rk::kOk);
  for (int i = 0; i < TSoundEngine::kEffectChannelCount; ++i)
    EXPECT_FALSE(engine_.EffectChannel(i)->IsPlaying()) << i;
  EXPECT_EQ(engine_.GetWavEnabled(), 0);
}

TEST_F(EngineTest, StaticSounds) {
  const std::vector<int16_t> ramp = Ramp(4410);
  const std::string click = Write("click.wav", MonoWave(ramp));
  const std::string ogg = soundtest::FixturePath("tone44k.ogg");
  const std::string adpcm = soundtest::FixturePath("ima_adpcm.wav");
  const std::string empty = Write("empty.wav", MonoWave({}));

  // Static sounds take plain PCM, so Ogg and ADPCM files are refused, and a file without samples
  // cannot get a buffer. These failures come first so that the loop below can show that none of
  // them used up a slot.
  EXPECT_EQ(engine_.LoadStaticWav(ogg.c_str(), 0, 0, "ogg"), rk::kBadFormat);
  EXPECT_EQ(engine_.LoadStaticWav(adpcm.c_str(), 0, 0, "adpcm"), rk::kBadFormat);
  EXPECT_EQ(engine_.LoadStaticWav(empty.c_str(), 0, 0, "empty"), rk::kBufferCreate);
  EXPECT_EQ(engine_.LoadStaticWav((dir_ / "none").c_str(), 0, 0, "none"), rk::kOpenFailed);
  EXPECT_EQ(engine_.LoadStaticWav(click.c_str(), 0, 0, nullptr), rk::kNoSuchStatic);
  for (int i = 0; i < TSoundEngine::kStaticSlotCount; ++i) {
    // Appended step by step: GCC 12 at -O3 sees an overlapping copy in "s" + to_string(i).
    std::string name = "click";
    if (i != 0) {
      name = "s";
      name += std::to_string(i);
    }
    ASSERT_EQ(engine_.LoadStaticWav(click.c_str(), 0, 0, name.c_str()), rk::kOk)
        << "failed loads left every slot free";
  }
  EXPECT_EQ(engine_.LoadStaticWav(click.c_str(), 0, 0, "more"), rk::kNoStaticSlot);

  // Static names are compared exactly, while effect names ignore the case of letters.
  EXPECT_EQ(engine_.PlayStaticWav("Click", 100), rk::kNoSuchStatic) << "exact names";
  EXPECT_EQ(engine_.PlayStaticWav(nullptr, 100), rk::kNoSuchStatic);
  // The second round shows that a sound that has ended plays again from its start without being
  // reloaded.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(engine_.PlayStaticWav("click", 50), rk::kOk);
    EXPECT_EQ(engine_.StaticChannel("click")->Buffer()->Volume(), rk::Attenuation(50));
    // The sound has 4410 frames, so frame 100 must be audible and frame 4410 is the first one
    // after the end.
    const std::vector<int16_t> out = device_->Render(4500);
    EXPECT_NE(out[std::size_t{2} * 100], 0);
    EXPECT_EQ(out[std::size_t{2} * 4410], 0);
  }
  EXPECT_EQ(engine_.UnloadStaticWav("click"), rk::kOk);
  EXPECT_EQ(engine_.UnloadStaticWav("click"), rk::kNoSuchStatic);
  EXPECT_EQ(engine_.PlayStaticWav("click", 100), rk::kNoSuchStatic);
  // All slots were taken, so this load succeeds because the unload freed one. The name is cut to
  // its first 15 characters, and the lookup below uses that shortened form.
  EXPECT_EQ(engine_.LoadStaticWav(click.c_str(), 0, 0, "a-name-of-twenty-chars"), rk::kOk);
  EXPECT_EQ(engine_.PlayStaticWav("a-name-of-twent", 100), rk::kOk) << "15 characters kept";
}

TEST_F(EngineTest, TrackLabelsAndNames) {
  ASSERT_EQ(engine_.LoadWSM(WriteMusic().c_str()), rk::kOk);
  EXPECT_EQ(engine_.GetWSMTrackCount(), 6);
  char text[64] = {};
  ASSERT_EQ(engine_.GetWSMLabel(4, text), rk::kOk);
  EXPECT_STREQ(text, "BGM04");
  ASSERT_EQ(engine_.GetWSMName(4, text), rk::kOk);
  EXPECT_STREQ(text, "Intro");
  // Valid track numbers are 1 to 6 here, so 0 and 7 are the nearest bad ones. A null destination
  // is reported with the same code as a bad number.
  EXPECT_EQ(engine_.GetWSMLabel(0, text), rk::kBadTrack);
  EXPECT_EQ(engine_.GetWSMName(7, text), rk::kBadTrack);
  EXPECT_EQ(engine_.GetWSMName(1, nullptr), rk::kBadTrack);
  EXPECT_EQ(engine_.LoadWSM(nullptr), rk::kOpenFailed);
  EXPECT_EQ(engine_.LoadWSM((dir_ / "none.wsm").c_str()), rk::kOpenFailed);
}

}  // namespace
