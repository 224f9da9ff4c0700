// The fast-forward: asked whether a label lies ahead before unread text, and the jump to the
// skip label with the music and pictures met on the way.
#include <gtest/gtest.h>

#include "platform/game_strings.h"
#include "tests/scenario/pictures/pictures_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::ScnAssembler;
using testkit::SolidPicture;
using testkit::WriteBmp;

// Calls FastForward directly on a script that has been started but not stepped, so the scan begins
// at pc 0. A query only answers and leaves pc alone; a jump moves pc to the skip label and then
// applies the music and pictures it passed. The tests compare the sound calls, the track, the
// picture slots and single pixels with what the last records before the label ask for. Loops build
// a new player, screen and archive before each Load, so nothing carries over from the previous
// case.
class FastForwardTest : public testkit::PicturesTest {
 protected:
  // Text 1 is read, text 2 is not.
  void Load(const ScnAssembler& code, TScnPlayState state = psClickWait) {
    testkit::ArcgWriter cgs;
    // Each picture has one solid colour, so a pixel tells which one was drawn. Only "C" has a hot
    // spot, at 1, 2, which shifts where it lands.
    cgs.Add("A", WriteBmp(SolidPicture(4, 4, 24, 0, 0, 0xFF0000)));
    cgs.Add("B", WriteBmp(SolidPicture(4, 4, 24, 0, 0, 0x00FF00)));
    cgs.Add("C", WriteBmp(SolidPicture(4, 4, 24, 1, 2, 0x0000FF)));
    OpenCgs(cgs);
    AddScript("A", code);
    OpenScenarios();
    P().StartScenario("A");
    // One bit per text id: 0x02 is bit 1, so text 1 is read and text 2 is not.
    P().sysData.readText[0] = 0x02;
    // Replaces the state left by the start, as a jump is refused outside the text states.
    P().playState = state;
  }
  const std::string& Skip() { return platform::texts::Skip(); }
};

TEST_F(FastForwardTest, AQueryFindsAnyLabelBeforeUnreadText) {
  struct Case {
    const char* name;
    ScnAssembler code;
    bool answer;
  };
  std::vector<Case> cases;
  cases.push_back({"label after read text", ScnAssembler().TextId(1).Label("x").End(), true});
  cases.push_back({"unread text first", ScnAssembler().TextId(2).Label("x").End(), false});
  // The low 16 bits of this id are 2, the unread text, so an id cut to 16 bits would give the
  // answer false.
  cases.push_back({"text ids from 0x10000 count as read",
                   ScnAssembler().TextId(0x10002).Label("x").End(), true});
  cases.push_back({"the end first", ScnAssembler().TextId(1).End().Label("x"), false});
  cases.push_back({"no label", ScnAssembler().TextId(1).Flag('+', 1), false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    scenarios_ = testkit::ArcgWriter();
    Load(c.code, psRunScript);  // a query is answered in any state
    EXPECT_EQ(P().FastForward(true), c.answer);
    EXPECT_EQ(P().pc, 0u);
  }
}

TEST_F(FastForwardTest, TheJumpLooksForTheSkipLabelOnlyAndOnlyInTheTextStates) {
  ScnAssembler a;
  a.TextId(1).Label("other").Bgm('0', 4).Label(Skip()).Mark("after").End();
  // A label record takes two bytes, the name and its closing zero. The mark lies right behind it,
  // so going back by that length gives the start of the record.
  const uint32_t skip_at = a.Offset("after") - (2 + static_cast<uint32_t>(Skip().size()) + 1);
  Load(a, psRunScript);
  EXPECT_TRUE(P().FastForward(true));
  EXPECT_FALSE(P().FastForward(false));  // not in the run-script state
  EXPECT_EQ(P().pc, 0u);
  for (TScnPlayState state : {psTyping, psClickWait, psPageWait, psCornerCursorWait}) {
    // The previous round left pc on the skip label, so it goes back to 0 for the scan to meet the
    // music record again.
    P().pc = 0;
    P().playState = state;
    sound_.calls.clear();
    EXPECT_TRUE(P().FastForward(false)) << state;
    EXPECT_EQ(P().pc, skip_at);  // on the label record itself
    EXPECT_EQ(sound_.calls, (std::vector<std::string>{"PlayWSM(4)"}));
    EXPECT_EQ(P().bgmTrack, 4);
  }
}

TEST_F(FastForwardTest, TheMusicLeftIsTheLastMetAndAgreesWithTheTrack) {
  struct Case {
    const char* name;
    ScnAssembler music;
    std::vector<std::string> calls;
    int track;
  };
  // Music is applied once, after the scan: with tracks 3 and then 5 only 5 is started. A fade-out
  // or a stop ends as track 0, whatever number the fade names.
  std::vector<Case> cases;
  cases.push_back({"none met: the music goes on", ScnAssembler(), {}, 7});
  cases.push_back({"the last one", ScnAssembler().Bgm('0', 3).Bgm('<', 5), {"PlayWSM(5)"}, 5});
  cases.push_back({"faded out", ScnAssembler().Bgm('0', 3).Bgm('>', 3), {"PlayWSM(0)"}, 0});
  cases.push_back({"stopped", ScnAssembler().Bgm('0', 3).Bgm('0', 0), {"PlayWSM(0)"}, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    scenarios_ = testkit::ArcgWriter();
    ScnAssembler a(c.music);
    a.Label(Skip()).End();
    Load(a);
    // No record uses track 7, so finding it afterwards proves the music was left alone.
    P().bgmTrack = 7;
    sound_.calls.clear();
    EXPECT_TRUE(P().FastForward(false));
    EXPECT_EQ(sound_.calls, c.calls);
    EXPECT_EQ(P().bgmTrack, c.track);
  }
}

// Three ways to miss the label: unread text, an end record, and data that runs out after a label
// of another name. Track 3 is met first each time, so a scan that played music as it went would
// show up in the calls.
TEST_F(FastForwardTest, UnreadTextOrTheEndStopsTheJumpWithNothingChanged) {
  for (ScnAssembler a :
       {ScnAssembler().Bgm('0', 3).TextId(2).Label(Skip()),
        ScnAssembler().Bgm('0', 3).End().Label(Skip()), ScnAssembler().Bgm('0', 3).Label("x")}) {
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    scenarios_ = testkit::ArcgWriter();
    Load(a);
    sound_.calls.clear();
    EXPECT_FALSE(P().FastForward(false));
    EXPECT_EQ(P().pc, 0u);
    EXPECT_TRUE(sound_.calls.empty());
  }
}

TEST_F(FastForwardTest, OnlyThePicturesOfTheLastBackgroundAreRedrawn) {
  // The second picture for slot 0 discards "A" and also "B" in slot 3. The records after it name
  // slots outside the scene and must leave no trace.
  ScnAssembler a;
  a.CG(0, 0, 0, "A")
      .CG(3, 20, 0, "B")
      .CG(0, 10, 10, "C")
      .CG(8, 30, 30, "B")   // no such slot
      .CG(10, 30, 30, "B")  // the rule picture is not a picture of the scene
      .CG(-1, 30, 30, "B")
      .Label(Skip())
      .End();
  Load(a);
  // Painted grey first, so the black pixels below show that the jump cleared the surface.
  Paint(P().bgSurface, 0x808080);
  EXPECT_TRUE(P().FastForward(false));
  ASSERT_NE(P().layerUnits[0], nullptr);
  EXPECT_EQ(P().layerUnits[0]->Tag, "C");
  for (int slot = 1; slot < 8; ++slot) EXPECT_EQ(P().layerUnits[slot], nullptr) << slot;
  EXPECT_EQ(P().effUnit, nullptr);
  // "C" at its place plus its hot spot, over the cleared screen.
  EXPECT_EQ(Rgb(P().bgSurface, 11, 12), 0x0000FFu);
  // With the hot spot "C" covers 11 to 14 across and 12 to 15 down. This pixel would be blue if
  // the hot spot were ignored, and the next one green if "B" were still drawn.
  EXPECT_EQ(Rgb(P().bgSurface, 10, 11), 0x000000u);
  EXPECT_EQ(Rgb(P().bgSurface, 21, 1), 0x000000u);
  EXPECT_EQ(Rgb(Screen(), 12, 13), 0x0000FFu);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(FastForwardTest, AnEmptyNameForgetsThePicturesMetSoFar) {
  ScnAssembler a;
  // The empty name is given for slot 3 but drops slot 0 too; only "C", met after it, is left to
  // draw.
  a.CG(0, 0, 0, "A").CG(3, 20, 0, "B").CG(3, 0, 0, "").CG(2, 0, 0, "C").Label(Skip()).End();
  Load(a);
  EXPECT_TRUE(P().FastForward(false));
  EXPECT_EQ(P().layerUnits[0], nullptr);
  EXPECT_EQ(P().layerUnits[3], nullptr);
  ASSERT_NE(P().layerUnits[2], nullptr);
  EXPECT_EQ(P().layerUnits[2]->Tag, "C");
}

}  // namespace
