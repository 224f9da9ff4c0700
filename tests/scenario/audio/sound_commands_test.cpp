// Music, effect and voice records as the sound library receives them.
#include <gtest/gtest.h>

#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/voice_pack_writer.h"

namespace {

using testkit::PackVoiceRecord;
using testkit::PathVoiceRecord;
using testkit::ScnAssembler;
using testkit::ScnPlayTest;
using testkit::VoicePackWriter;
using Calls = std::vector<std::string>;

// Assembles small scenarios, runs them through the player and compares the calls its sound library
// records, as text. SetUp gives the player an archive with two effects next to a picture;
// VoiceTest adds a voice pack with two voices. Run wraps a piece of code as a new scenario and
// steps it to its end. The player lives for the whole test, so switches, voice-off bits and the
// current voice carry over from one Run to the next, and several tests build on that.
class SoundCommandsTest : public ScnPlayTest {
 protected:
  void SetUp() override {
    ScnPlayTest::SetUp();
    testkit::ArcgWriter graphics;
    graphics.Add("DATA\\X.BMP", "bmp");
    graphics.Add("SE\\CLICK", "RIFF-click");
    graphics.Add("SE\\RAIN", "RIFF-rain-longer");
    graphics_path_ = dir_.Write("VX3.ARC", graphics.Build()).string();
    auto reader = std::make_unique<TArcLoad>();
    ASSERT_TRUE(reader->OpenArchive(graphics_path_));
    P().graphicsArchive = std::move(reader);
  }

  // Runs code as one scenario, one RunScript a record, and answers the calls sent.
  Calls Run(const ScnAssembler& code) {
    const std::string name = "S" + std::to_string(++runs_);  // the first entry of a name wins
    // Works on a copy, so the caller's code stays without the end record.
    AddScript(name, ScnAssembler(code).End());
    OpenScenarios();
    P().StartScenario(name);
    // Cleared after the start, so that just the calls made by the records are answered.
    sound_.calls.clear();
    while (P().playState != psEnded) {
      // A record may leave the player in another state; setting it back lets the next pass go on
      // at once, without whatever that state would wait for.
      P().playState = psRunScript;
      P().RunScript();
    }
    return sound_.calls;
  }

  std::string graphics_path_;
  int runs_ = 0;
};

TEST_F(SoundCommandsTest, MusicRecordsFollowTheirMode) {
  struct Case {
    char mode;
    int16_t track;
    std::string call;
    int32_t track_after;
  };
  const Case cases[] = {
      {'=', 5, "PlayWSM(5)", 5}, {'<', 6, "FadeInWSM(6,2)", 6}, {'>', 7, "FadeWSM(100,0,-5)", 0},
      {'>', 0, "StopWSM()", 0},  {'<', 0, "StopWSM()", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + std::to_string(c.track));
    // No case expects 99, so a record that fails to set the track is noticed.
    P().bgmTrack = 99;
    EXPECT_EQ(Run(ScnAssembler().Bgm(c.mode, c.track)), Calls{c.call});
    EXPECT_EQ(P().bgmTrack, c.track_after);
  }
}

TEST_F(SoundCommandsTest, EachMusicAndEffectRecordEndsTheFramesScriptWork) {
  AddScript("S", ScnAssembler().Bgm('=', 1).Se(0, 0, "").Flag('+', 1).End());
  OpenScenarios();
  P().StartScenario("S");
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(sound_.calls, Calls{"PlayWSM(1)"});
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(sound_.calls.back(), "StopWavAll()");
  // The flag record comes third and just two passes have run, so it has not been reached.
  EXPECT_EQ(P().sysData.flagBytes[1], 0);
}

TEST_F(SoundCommandsTest, EffectsPlayFromTheArchiveAtTheirEntry) {
  // Called for its side effect: it leaves the entry's position in EntryOffset.
  P().graphicsArchive->IndexOf("SE\\RAIN");
  const std::string rain = std::to_string(P().graphicsArchive->EntryOffset);
  // The cases begin with a closed reader, so playing an effect must not rely on the archive being
  // open.
  P().graphicsArchive->Close();
  struct Case {
    const char* what;
    ScnAssembler code;
    Calls calls;
  };
  // The 16 in the calls is the length of "RIFF-rain-longer". "rain.wav" and "Rain" both find the
  // entry SE\RAIN, while the call keeps the name as the record wrote it.
  const Case cases[] = {
      {"loud effects are capped at 100",
       ScnAssembler().Se(150, 2, "rain.wav"),
       {"PlayWav(" + graphics_path_ + ",rain.wav," + rain + ",16,100,2)"}},
      {"the name keeps only its folder-free extension off",
       ScnAssembler().Se(40, -1, "Rain"),
       {"PlayWav(" + graphics_path_ + ",Rain," + rain + ",16,40,-1)"}},
      {"a negative volume fades the effect out",
       ScnAssembler().Se(-10, 0, "rain.wav"),
       {"FadeOutWav(rain.wav,100,0,-10)"}},
      {"volume 0 stops every effect", ScnAssembler().Se(0, 0, "rain.wav"), {"StopWavAll()"}},
      {"a missing effect is skipped", ScnAssembler().Se(50, 0, "thunder.wav"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.code), c.calls);
  }
  // The missing effect was passed over without a message to the player.
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(SoundCommandsTest, EffectsRespectTheSwitchAndSkipping) {
  sound_.wavEnabled = false;
  // With effects switched off, the fade-out is not sent either.
  EXPECT_EQ(Run(ScnAssembler().Se(50, 0, "click").Se(-5, 0, "click")), Calls{});
  sound_.wavEnabled = true;
  P().skipThisFrame = true;
  EXPECT_EQ(Run(ScnAssembler().Se(50, 0, "click")), Calls{});  // nothing starts or stops
}

class VoiceTest : public SoundCommandsTest {
 protected:
  void SetUp() override {
    SoundCommandsTest::SetUp();
    // The two voices differ in length, so a call for the wrong one shows in its size.
    first_ = pack_.Add("voice-one");
    second_ = pack_.Add("voice-two-longer");
    pack_path_ = dir_.Write("VX3.VPK", pack_.Bytes()).string();
    P().SetVoicePack(pack_path_);
  }
  std::string Play(const std::string& path, testkit::VoiceSpan span) {
    return "PlayVoice(" + path + "," + std::to_string(span.offset) + "," +
           std::to_string(span.size) + ",100)";
  }

  VoicePackWriter pack_;
  testkit::VoiceSpan first_, second_;
  std::string pack_path_;
};

TEST_F(VoiceTest, PackVoicesPlayFromTheirPackUnlessOffOrSkipped) {
  EXPECT_EQ(P().voicePack, pack_path_);
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(3, second_))),
            Calls{Play(pack_path_, second_)});
  // Bit 31 of the size asks for the second pack, which nothing names.
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(3, first_, true))), Calls{Play("", first_)});

  // One bit a character: 7 is bit 7 of byte 0.
  P().sysData.voiceOff[0] = 0x80;  // character 7
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(7, second_))), Calls{});
  // A muted voice still becomes the current one, which is what lets it be replayed later.
  EXPECT_TRUE(P().HasCurrentVoice());
  EXPECT_EQ(P().currentVoice[8], 7);

  P().skipThisFrame = true;
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(1, first_))), Calls{});
  P().skipThisFrame = false;
  sound_.voiceEnabled = false;
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(1, first_))), Calls{});
  sound_.voiceEnabled = true;
  // A record of size 0 plays nothing, even with the voices switched on.
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(1, {first_.offset, 0}))), Calls{});
  P().SetVoicePack((dir_ / "missing.vpk").string());
  // Naming a pack that does not exist clears the old one instead of keeping it.
  EXPECT_EQ(P().voicePack, "");
  EXPECT_EQ(Run(ScnAssembler().Voice(PackVoiceRecord(1, first_))), Calls{});
}

TEST_F(VoiceTest, AVoiceRecordAsksForAnotherPassAtOnce) {
  AddScript("S", ScnAssembler().Voice(PackVoiceRecord(1, first_)).End());
  OpenScenarios();
  P().StartScenario("S");
  // Unlike music and effect records, which end the pass with false.
  EXPECT_TRUE(P().RunScript());
}

TEST_F(VoiceTest, ANewVoiceRecordReplacesTheWholeOldOne) {
  // The long path fills the record far beyond what the pack record after it uses, so leftovers
  // would show in the bytes checked below.
  Run(ScnAssembler().Voice(PathVoiceRecord(2, std::string(100, 'p'))));
  Run(ScnAssembler().Voice(PackVoiceRecord(1, first_)));
  EXPECT_EQ(P().currentVoice[20], 0);
  EXPECT_EQ(P().currentVoice[100], 0);
}

TEST_F(VoiceTest, PathVoicesPlayFilesInsideTheInstallFolderOnly) {
  P().installFolder = dir_.path();
  const auto file = dir_.Write("Voice/v001.ogg", "0123456789");
  // The record's backslash and upper case still find Voice/v001.ogg. A file of its own plays from
  // offset 0 over its full 10 bytes.
  EXPECT_EQ(Run(ScnAssembler().Voice(PathVoiceRecord(2, "voice\\V001.OGG"))),
            Calls{"PlayVoice(" + file.string() + ",0,10,100)"});
  P().sysData.voiceOff[0] = 0x04;  // the voice-off bits do not apply to path voices
  EXPECT_EQ(Run(ScnAssembler().Voice(PathVoiceRecord(2, "voice\\v001.ogg"))).size(), 1u);

  for (const std::string path : {"..\\VX3.VPK", "/etc/passwd", "voice\\missing.ogg", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Run(ScnAssembler().Voice(PathVoiceRecord(2, path))), Calls{});
  }
}

TEST_F(VoiceTest, ReplayPlaysTheCurrentVoiceWhateverTheSwitches) {
  EXPECT_FALSE(P().ReplayVoice());  // no current voice
  // Bit 1 mutes character 1, so the run below sends no call but still sets the current voice.
  P().sysData.voiceOff[0] = 0x02;
  Run(ScnAssembler().Voice(PackVoiceRecord(1, second_)));
  sound_.voiceEnabled = false;
  sound_.calls.clear();
  EXPECT_TRUE(P().ReplayVoice());
  EXPECT_EQ(sound_.calls, Calls{Play(pack_path_, second_)});

  P().ForgetVoice();
  EXPECT_FALSE(P().HasCurrentVoice());
  EXPECT_FALSE(P().ReplayVoice());

  Run(ScnAssembler().Voice(PackVoiceRecord(1, second_)));
  // The voice is still current here, but a replay also needs the pack it came from.
  P().voicePack.clear();
  EXPECT_FALSE(P().ReplayVoice());
}

TEST_F(VoiceTest, JumpsAndReturnsForgetTheCurrentVoice) {
  // Added before Run, which opens the scenarios with the jump's target among them.
  AddScript("B", ScnAssembler().End());
  Run(ScnAssembler().Voice(PackVoiceRecord(1, second_)).Jump("@B"));
  EXPECT_FALSE(P().HasCurrentVoice());
  EXPECT_EQ(P().currentVoice[8], 1);  // only the offset field is cleared
}

TEST_F(VoiceTest, VoiceQueriesFollowTheLibrarysSwitch) {
  EXPECT_FALSE(P().IsCharacterVoiceOff(-1));
  EXPECT_FALSE(P().IsCharacterVoiceOff(256));
  // Character 255 is bit 7 of byte 31, the last one in range; -1 and 256 lie just outside and
  // count as not muted.
  P().sysData.voiceOff[31] = 0x80;
  EXPECT_TRUE(P().IsCharacterVoiceOff(255));

  sound_.voicePlaying = true;
  P().speakerName = "name";
  EXPECT_TRUE(P().IsVoicePlaying());
  sound_.calls.clear();
  P().StopVoice();
  EXPECT_EQ(sound_.calls, Calls{"StopVoice()"});

  sound_.voiceEnabled = false;
  EXPECT_FALSE(P().IsVoicePlaying());
  // Asking while the voices are switched off also clears the speaker's name.
  EXPECT_EQ(P().speakerName, "");
  sound_.calls.clear();
  P().StopVoice();
  EXPECT_EQ(sound_.calls, Calls{});
}

TEST_F(ScnPlayTest, APlayerWithoutASoundLibraryPlaysNothing) {
  auto silent = std::make_unique<TScnPlay>(box_);
  // With a pack named, the silence below comes from the absent library and not from a missing
  // pack.
  silent->voicePack = "pack";
  silent->PlayBgm(3);
  // The track is noted even though nothing can play it.
  EXPECT_EQ(silent->bgmTrack, 3);
  EXPECT_FALSE(silent->IsVoicePlaying());
  silent->PlaySe("x", 50, 0);
  silent->StopVoice();
}

}  // namespace
