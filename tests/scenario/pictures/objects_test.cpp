// Picture objects of op 'P': groups of part sets, pictures of image banks and running part
// animations, their object records, the animation list and the wait for an animation.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/bank/mbf.h"
#include "tests/scenario/pictures/pictures_fixture.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::ArcgWriter;
using testkit::ScnAssembler;
using testkit::SolidPicture;

constexpr uint32_t kBg = 0x203040;

// A set with the group "Stack" (a 4 x 4 grey-7 square), the animation "run" that draws
// the square once and stops on its second step, and "blink" that draws and erases it twice,
// a step each, then stops.
std::string SampleSet() {
  testkit::BmpPicture square{4, 4, 8, 0, 0, std::vector<uint8_t>(16, 7), {}};
  for (uint32_t i = 0; i < 256; ++i) square.palette.push_back(i * 0x010101u);
  testkit::DblLibrary library;
  library.images = {{0, 0, 1, 0x30, square, 0}};
  testkit::AnmTables tables;
  tables.groups = {{"Stack", {{0, 0, 0}}}};
  tables.anims = {{"run", {{1, 0, 0, {}}, {0, 0, 0, {}}}},
                  {"blink", {{1, 0, 1, {}}, {7, 0, 1, {}}, {1, 0, 1, {}}, {7, 0, 1, {}}, {}}}};
  return testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library));
}

class ObjectsTest : public testkit::PicturesTest {
 protected:
  void SetUp() override {
    PicturesTest::SetUp();
    Paint(P().bgSurface, kBg);
    Paint(Screen(), kBg);
  }

  // The set "eng" listed in the engine, and "PAnm\chr.bal" in the graphics archive.
  void LoadSets() {
    const auto path = dir_.Write("eng.bal", SampleSet());
    box_.LoadBAL(platform::FileOpenRead(path), "eng");
    ArcgWriter graphics;
    graphics.Add("PAnm\\chr.bal", SampleSet());
    graphics.Add("PAnm\\bad.bal", "BAL1 damaged");
    OpenGraphics(graphics);
  }

  // An image bank listed in the engine: "a" red, "b" green, "c" blue, each 4 x 4 at hot spots
  // (10, 5), (20, 5) and (30, 5).
  void LoadBank(const std::string& name = "BANK") {
    testkit::MbfBank bank;
    int i = 0;
    for (auto [image, colour] : {std::pair{"a", 0xFF0000u}, {"b", 0x00FF00u}, {"c", 0x0000FFu}})
      bank.images.push_back(
          {image, testkit::WriteBmp(SolidPicture(4, 4, 24, 10 * ++i, 5, colour)), {}});
    const auto path = dir_.Write("bank.mbf", testkit::WriteMbf(bank));
    ASSERT_NE(box_.LoadMBF(path.string(), platform::FileOpenRead(path), name), nullptr);
  }

  const tagOBJECTREC& Object(int i) { return P().scnState.objects[i]; }
  std::string Names() {
    std::string out;
    for (int i = 0; i < P().scnState.objectCount; ++i)
      out += std::string(Object(i).name) + "." + Object(i).part + "/" +
             std::to_string(Object(i).kind) + " ";
    return out;
  }
};

TEST_F(ObjectsTest, BankPicturesAreDrawnRecordedAndTakenAwayInOrder) {
  LoadBank();
  Run(ScnAssembler()
          .Object('M', 0, "BANK.a")
          .Object('M', 0, "BANK.b")
          .Object('M', 0, "BANK.c")
          .Object('M', 0, "BANK.none")
          .Object('M', 0, "NONE.a")
          .Object('M', 0, "BANKa"));
  EXPECT_EQ(Names(), "BANK.a/1 BANK.b/1 BANK.c/1 ");
  EXPECT_EQ(Rgb(Screen(), 10, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(Screen(), 23, 8), 0x00FF00u);
  EXPECT_EQ(Rgb(Screen(), 9, 5), kBg);

  P().ExecObjectImage("BANK.b", 0, true);  // from the middle: the others keep their order
  EXPECT_EQ(Names(), "BANK.a/1 BANK.c/1 ");
  EXPECT_EQ(Rgb(Screen(), 23, 8), kBg);
  P().ExecObjectImage("", 0, false);  // the last one, a bank picture
  EXPECT_EQ(Names(), "BANK.a/1 ");
  EXPECT_EQ(Rgb(Screen(), 30, 5), kBg);
  EXPECT_EQ(Rgb(Screen(), 10, 5), 0xFF0000u);

  LoadSets();
  P().ExecObjectGroup("eng.Stack", false);
  P().ExecObjectImage("", 0, false);  // the last one is a group: nothing goes
  EXPECT_EQ(Names(), "BANK.a/1 eng.Stack/0 ");
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(ObjectsTest, GroupsAreDrawnAtTheOriginAndRestoredFromTheCleanPicture) {
  LoadSets();
  Run(ScnAssembler()
          .Object('O', 0, "eng.Stack")
          .Object('O', 0, "none.Stack")
          .Object('O', 0, "Stack"));
  EXPECT_EQ(Names(), "eng.Stack/0 ");
  EXPECT_EQ(Rgb(Screen(), 3, 3), 0x070707u);
  EXPECT_TRUE(P().dirty);
  P().ExecObjectGroup("eng.Stack", true);
  EXPECT_EQ(Rgb(Screen(), 3, 3), kBg);
  EXPECT_EQ(Names(), "eng.Stack/0 ");  // the record stays
}

TEST_F(ObjectsTest, RecordsStopAtTheRoomOfTheStateAndNamesAreCut) {
  const std::string long_bank(70, 'B');
  LoadBank(long_bank);
  for (int i = 0; i < 22; ++i) P().ExecObjectImage(long_bank + ".a", 0, false);
  EXPECT_EQ(P().scnState.objectCount, tagSCNSTATE::kObjects);
  EXPECT_EQ(std::string(Object(20).name), long_bank.substr(0, 63));
  EXPECT_EQ(Object(20).name[63], 0);
  // A cut name still finds its record.
  P().ExecObjectImage(long_bank + ".a", 0, true);
  EXPECT_EQ(P().scnState.objectCount, tagSCNSTATE::kObjects - 1);

  // Counts from a damaged save never lead outside the array.
  P().scnState.objectCount = 1000;
  P().ExecObjectImage(long_bank + ".a", 0, false);
  P().ExecObjectImage(long_bank + ".a", 0, true);
  P().ExecObjectImage("", 0, false);
  P().scnState.objectCount = -5;
  P().ExecObjectImage(long_bank + ".a", 0, false);
  EXPECT_EQ(P().scnState.objectCount, 1);
}

TEST_F(ObjectsTest, AnAwaitedAnimationHoldsTheScriptUntilItStops) {
  LoadSets();
  P().skipMode = true;
  Run(ScnAssembler().Object('A', 'w', "chr.run"));
  ASSERT_EQ(P().animations.size(), 1u);
  SOANM* anim = P().animations[0].get();
  EXPECT_EQ(anim->Name, "chr.run");
  EXPECT_EQ(anim->Wait, -1);
  EXPECT_EQ(P().awaitedAnim, anim);
  EXPECT_EQ(P().playState, psAnimationWait);  // and the frame's script work ended
  EXPECT_FALSE(P().skipMode);
  EXPECT_EQ(Names(), "chr.run/2 ");
  // The set read for the object is held by its instance alone, not by the engine.
  EXPECT_EQ(box_.FindBAL("chr"), nullptr);
  EXPECT_EQ(anim->Bal->RefCount, 1);

  P().AnimationWait();
  EXPECT_EQ(P().playState, psAnimationWait);
  P().StepAnimations();
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0x070707u);
  EXPECT_EQ(Rgb(P().bgSurface, 0, 0), kBg);
  P().AnimationWait();
  EXPECT_EQ(P().playState, psAnimationWait);
  P().StepAnimations();  // the stop frame
  EXPECT_EQ(anim->FrameIndex, -1);
  P().AnimationWait();
  EXPECT_NE(P().playState, psAnimationWait);
  EXPECT_EQ(P().awaitedAnim, nullptr);
  EXPECT_EQ(Rgb(P().bgSurface, 0, 0), 0x070707u);  // the last picture is the clean one
  EXPECT_EQ(P().animations.size(), 1u);            // a finished instance stays listed
}

TEST_F(ObjectsTest, FramesStepTheAnimationAndTheScriptGoesOnAfterIt) {
  LoadSets();
  AddScript("scene", ScnAssembler().Object('A', 'w', "chr.run").Flag('+', 5).End());
  OpenScenarios();
  P().StartScenario("scene");
  P().Step(true);  // starts it and draws its first frame
  EXPECT_EQ(P().playState, psAnimationWait);
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0x070707u);
  P().Step(true);  // still waiting; the stop frame ends the animation
  EXPECT_EQ(P().playState, psAnimationWait);
  EXPECT_EQ(P().sysData.flagBytes[5], 0);
  P().Step(true);  // the wait ends and the clean picture takes the last one
  EXPECT_EQ(Rgb(P().bgSurface, 0, 0), 0x070707u);
  P().Step(true);
  EXPECT_EQ(P().sysData.flagBytes[5], 1);
}

// Whatever the state waits for, each frame in which an animation draws is presented.
TEST_F(ObjectsTest, EveryFrameAnAnimationDrawsIsPresented) {
  struct Case {
    const char* name;
    ScnAssembler code;
    TScnPlayState state;
  };
  for (const Case& c :
       {Case{"awaited", ScnAssembler().Object('A', 'w', "chr.blink"), psAnimationWait},
        Case{"in a countdown", ScnAssembler().Object('A', 0, "chr.blink").Wait(10), psCountdown}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    scenarios_ = ArcgWriter();
    LoadSets();
    AddScript("scene", ScnAssembler(c.code).End());
    OpenScenarios();
    P().StartScenario("scene");
    PresentLikeTheHost();
    windowPresents_ = 0;
    Screen()->ResetDirtyRect();  // the painted screen is already shown
    int frame = 0;
    for (uint32_t shown : {0x070707u, kBg, 0x070707u, kBg}) {
      P().Step(true);
      ++frame;
      EXPECT_EQ(P().playState, c.state);
      EXPECT_EQ(Rgb(Screen(), 0, 0), shown) << frame;
      EXPECT_EQ(windowPresents_, frame);
    }
  }
}

TEST_F(ObjectsTest, AnInstanceIsRestartedOrStoppedByName) {
  LoadSets();
  P().ExecObjectAnim("chr.run", 0, false);
  P().StepAnimations();
  SOANM* anim = P().animations[0].get();
  EXPECT_NE(anim->Drawn, nullptr);
  P().ExecObjectAnim("chr.run", 0, false);  // restarted: erased, frame 0
  ASSERT_EQ(P().animations.size(), 1u);
  EXPECT_EQ(anim->FrameIndex, 0);
  EXPECT_EQ(anim->Drawn, nullptr);
  EXPECT_EQ(Rgb(Screen(), 0, 0), kBg);
  P().StepAnimations();
  P().ExecObjectAnim("chr.run", 's', false);
  EXPECT_EQ(anim->FrameIndex, -1);
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0x070707u);  // stopped where it was
  EXPECT_EQ(P().scnState.objectCount, 1);

  // A set listed in the engine starts a new instance each time.
  P().ExecObjectAnim("eng.run", 0, false);
  P().ExecObjectAnim("eng.run", 0, false);
  EXPECT_EQ(P().animations.size(), 3u);
  EXPECT_EQ(box_.FindBAL("eng")->RefCount, 3);
  P().FreeAnimations();
  EXPECT_EQ(box_.FindBAL("eng")->RefCount, 1);
  EXPECT_EQ(P().scnState.animCount, 0);
}

TEST_F(ObjectsTest, MissingSetsAnimationsAndRemovalsStartNothing) {
  LoadSets();
  for (const char* name : {"chr.walk", "none.run", "bad.run", "chrrun"})
    P().ExecObjectAnim(name, 'w', false);
  P().ExecObjectAnim("chr.run", 'w', true);
  EXPECT_TRUE(P().animations.empty());
  EXPECT_EQ(P().scnState.objectCount, 0);
  EXPECT_NE(P().playState, psAnimationWait);
  EXPECT_EQ(P().graphicsArchive->Handle, platform::kNoFile);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(ObjectsTest, AnimationsRestDuringTransitionsAndScreenEffects) {
  LoadSets();
  P().ExecObjectAnim("eng.run", 0, false);
  for (TScnPlayState state : {psTransition, psScreenEffect}) {
    P().playState = state;
    P().StepAnimations();
    EXPECT_EQ(P().animations[0]->Drawn, nullptr);
  }
  P().playState = psRunScript;
  P().StepAnimations();
  EXPECT_NE(P().animations[0]->Drawn, nullptr);
}

TEST_F(ObjectsTest, TheWaitWithoutAnAnimationEndsAtOnce) {
  P().playState = psAnimationWait;
  P().AnimationWait();
  EXPECT_NE(P().playState, psAnimationWait);
}

TEST_F(ObjectsTest, ModeHStartsTheStripeRevealWithoutARecord) {
  LoadBank();
  P().playState = psRunScript;
  P().wipePos = 99;
  P().ExecObjectImage("BANK.b", 'H', false);
  EXPECT_EQ(P().playState, psStripeScroll);
  EXPECT_EQ(P().savedState, psRunScript);
  ASSERT_NE(P().stripeUnit, nullptr);
  EXPECT_EQ(P().stripeUnit->HotX, 20);
  EXPECT_EQ(P().wipePos, 0);
  EXPECT_EQ(P().scnState.objectCount, 0);
  // The reveal keeps its picture when the bank goes.
  box_.DeleteMBF(box_.FindMBF("BANK"));
  P().StepStripeScroll();
  EXPECT_EQ(Rgb(Screen(), 20, 5), 0x00FF00u);
  P().ExecObjectImage("BANK.c", 'X', false);  // other modes do nothing
  EXPECT_EQ(P().scnState.objectCount, 0);
}

TEST_F(ObjectsTest, ShortAndUnknownRecordsDoNothing) {
  LoadBank();
  Run(ScnAssembler().Record('P', "M").Object('Z', 0, "BANK.a").Record('P'));
  EXPECT_EQ(P().scnState.objectCount, 0);
  EXPECT_EQ(Rgb(Screen(), 10, 5), kBg);
}

}  // namespace
