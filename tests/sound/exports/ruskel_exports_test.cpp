// The RK_ interface as the game program sees it: the shared library and its C header only.
#include "sound/ruskel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace {

// The literal does not fit a signed 32-bit integer, so the cast gives the negative value that the
// int32_t results are compared with.
constexpr int32_t kNoEngine = static_cast<int32_t>(0x80000002);

// Each test gets the silent driver before it can open an engine, because the variable must be set
// by the time RK_Init runs. The engine belongs to the whole process, so one left open would make
// RK_Init in the next test answer 0x80000001.
class RuskelExportsTest : public ::testing::Test {
 protected:
  // No sound card in the test: SDL's silent driver, or the library's own null device.
  void SetUp() override { ASSERT_EQ(::setenv("SDL_AUDIODRIVER", "dummy", 1), 0); }
  // This runs even when an ASSERT has cut the test short. RK_Close answers 0 without an engine
  // too, so tests that opened none or closed it themselves can share it.
  void TearDown() override { RK_Close(); }
};

// Without an engine every call but RK_Init and RK_Close answers "no engine"; the yes/no
// getters answer 0, which the game reads as "off" and "not playing".
TEST_F(RuskelExportsTest, WithoutAnEngine) {
  // Two of the calls below hold this buffer by reference, so it has to live until the loop has run
  // them.
  char text[64];
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t expected;
  };
  // The calls are stored as functions, not results, so each one runs inside the loop and a failure
  // can be reported under its name. RK_Init is left out, since an engine would change every later
  // answer.
  const Case cases[] = {
      {"RK_GetVoiceEnabled", [] { return RK_GetVoiceEnabled(); }, 0},
      {"RK_GetWavEnabled", [] { return RK_GetWavEnabled(); }, 0},
      {"RK_GetWSMEnabled", [] { return RK_GetWSMEnabled(); }, 0},
      {"RK_IsVoicePlaying", [] { return RK_IsVoicePlaying(); }, 0},
      {"RK_GetVoiceVolume", [] { return RK_GetVoiceVolume(); }, kNoEngine},
      {"RK_GetWavVolume", [] { return RK_GetWavVolume(); }, kNoEngine},
      {"RK_GetWSMVolume", [] { return RK_GetWSMVolume(); }, kNoEngine},
      {"RK_GetWSMPlaying", [] { return RK_GetWSMPlaying(); }, kNoEngine},
      {"RK_GetWSMTrackCount", [] { return RK_GetWSMTrackCount(); }, kNoEngine},
      {"RK_GetWSMLabel", [&] { return RK_GetWSMLabel(1, text); }, kNoEngine},
      {"RK_GetWSMName", [&] { return RK_GetWSMName(1, text); }, kNoEngine},
      {"RK_LoadWSM", [] { return RK_LoadWSM("VX3.wsm"); }, kNoEngine},
      {"RK_PlayWSM", [] { return RK_PlayWSM(1); }, kNoEngine},
      {"RK_FadeInWSM", [] { return RK_FadeInWSM(1, 2); }, kNoEngine},
      {"RK_FadeWSM", [] { return RK_FadeWSM(100, 0, -5); }, kNoEngine},
      {"RK_StopWSM", [] { return RK_StopWSM(); }, kNoEngine},
      {"RK_PauseWSM", [] { return RK_PauseWSM(); }, kNoEngine},
      {"RK_SetWSMEnabled", [] { return RK_SetWSMEnabled(1); }, kNoEngine},
      {"RK_SetWSMVolume", [] { return RK_SetWSMVolume(50); }, kNoEngine},
      {"RK_PlayVoice", [] { return RK_PlayVoice("v", 0, 10, 100); }, kNoEngine},
      {"RK_StopVoice", [] { return RK_StopVoice(); }, kNoEngine},
      {"RK_SetVoiceEnabled", [] { return RK_SetVoiceEnabled(1); }, kNoEngine},
      {"RK_SetVoiceVolume", [] { return RK_SetVoiceVolume(50); }, kNoEngine},
      {"RK_PlayWav", [] { return RK_PlayWav("a", "b", 0, 0, 100, 1); }, kNoEngine},
      {"RK_FadeOutWav", [] { return RK_FadeOutWav("b", 100, 0, -5); }, kNoEngine},
      {"RK_StopWavAll", [] { return RK_StopWavAll(); }, kNoEngine},
      {"RK_SetWavEnabled", [] { return RK_SetWavEnabled(1); }, kNoEngine},
      {"RK_SetWavVolume", [] { return RK_SetWavVolume(50); }, kNoEngine},
      {"RK_LoadStaticWav", [] { return RK_LoadStaticWav("a", 0, 0, "click"); }, kNoEngine},
      {"RK_PlayStaticWav", [] { return RK_PlayStaticWav("click", 100); }, kNoEngine},
      {"RK_UnloadStaticWav", [] { return RK_UnloadStaticWav("click"); }, kNoEngine},
      {"RK_Close", [] { return RK_Close(); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

// The steps build on each other: one engine is opened, its settings are read and changed, a music
// file is loaded and played, and the engine is closed and opened again.
TEST_F(RuskelExportsTest, OneEngineFromInitToClose) {
  testkit::TempDir dir;
  testkit::WsmWriter music;
  const int16_t samples[] = {1, 2, 3, 4};
  // The file holds a single track, which is why the count below is 1 and track 2 is refused.
  music.AddTrack(
      {"BGM01",
       "Opening",
       {{1, music.AddStream(testkit::WaveWriter(1, 44100, 16).Samples16(samples).Build())}},
       {}});
  const std::string path = dir.Write("VX3.wsm", music.Build()).string();

  // An ASSERT, since nothing after it means anything without an engine. The second RK_Init is
  // refused, and the getters that follow show that the first engine still answers.
  ASSERT_EQ(RK_Init(nullptr), 0);
  EXPECT_EQ(RK_Init(nullptr), static_cast<int32_t>(0x80000001));
  // These are the values of a fresh engine, so they must be read before any setter runs. Music
  // starts at 80, voices and effects at 100.
  EXPECT_EQ(RK_GetWSMVolume(), 80);
  EXPECT_EQ(RK_GetVoiceVolume(), 100);
  EXPECT_EQ(RK_GetWavVolume(), 100);
  EXPECT_EQ(RK_GetWSMEnabled(), 1);
  EXPECT_EQ(RK_GetVoiceEnabled(), 1);
  EXPECT_EQ(RK_GetWavEnabled(), 1);
  EXPECT_EQ(RK_IsVoicePlaying(), 0);
  // A volume over 100 is refused with a code, while an accepted one comes back as the result: 30
  // returns 30, not 0.
  EXPECT_EQ(RK_SetVoiceVolume(101), static_cast<int32_t>(0x80000010));
  EXPECT_EQ(RK_SetVoiceVolume(30), 30);
  EXPECT_EQ(RK_GetVoiceVolume(), 30);
  // 0x200 is non-zero as a whole, but its low byte is 0x00, so the switch goes off and the call
  // returns the new state, 0.
  EXPECT_EQ(RK_SetVoiceEnabled(0x200), 0) << "the low byte only: off";
  EXPECT_EQ(RK_GetVoiceEnabled(), 0);

  EXPECT_EQ(RK_LoadWSM(path.c_str()), 0);
  EXPECT_EQ(RK_GetWSMTrackCount(), 1);
  char name[64];
  EXPECT_EQ(RK_GetWSMName(1, name), 0);
  EXPECT_STREQ(name, "Opening");
  // Track numbers start at 1, so with one track loaded 2 is the first number past the end. The
  // refusal comes before the valid play, so the playing state checked next stems from track 1
  // alone.
  EXPECT_EQ(RK_PlayWSM(2), static_cast<int32_t>(0x8000000D));
  EXPECT_EQ(RK_PlayWSM(1), 0);
  EXPECT_EQ(RK_GetWSMPlaying(), 1);
  EXPECT_EQ(RK_StopWSM(), 0);
  // Read straight after the stop with no wait, so RK_StopWSM must have taken effect by the time it
  // returns.
  EXPECT_EQ(RK_GetWSMPlaying(), 0);

  // Null names and buffers are refused with the codes their calls know.
  EXPECT_EQ(RK_LoadWSM(nullptr), static_cast<int32_t>(0x80000003));
  // Track 1 exists here, so the code comes from the null buffer; it is the same one that a track
  // number out of range gives.
  EXPECT_EQ(RK_GetWSMLabel(1, nullptr), static_cast<int32_t>(0x8000000D));
  EXPECT_EQ(RK_PlayVoice(nullptr, 0, 10, 100), static_cast<int32_t>(0x80000003));
  EXPECT_EQ(RK_PlayWav(nullptr, "a", 0, 0, 100, 1), static_cast<int32_t>(0x80000003));
  EXPECT_EQ(RK_FadeOutWav(nullptr, 100, 0, -5), static_cast<int32_t>(0x80000012));
  EXPECT_EQ(RK_LoadStaticWav(nullptr, 0, 0, "a"), static_cast<int32_t>(0x80000003));
  // The path names a real file, which leaves the null label as the only null argument; the call
  // before it does the reverse and gets the code for a file name.
  EXPECT_EQ(RK_LoadStaticWav(path.c_str(), 0, 0, nullptr), static_cast<int32_t>(0x80000018));
  EXPECT_EQ(RK_PlayStaticWav(nullptr, 100), static_cast<int32_t>(0x80000018));
  EXPECT_EQ(RK_UnloadStaticWav(nullptr), static_cast<int32_t>(0x80000018));

  EXPECT_EQ(RK_Close(), 0);
  // With the engine gone the answers split as in the first test: 0 from the yes/no getter, the "no
  // engine" code from the volume.
  EXPECT_EQ(RK_GetWSMEnabled(), 0);
  EXPECT_EQ(RK_GetWSMVolume(), kNoEngine);
  // TearDown closes this second engine.
  EXPECT_EQ(RK_Init(nullptr), 0) << "a new engine after RK_Close";
}

}  // namespace
