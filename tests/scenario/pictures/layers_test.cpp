// Picture layers: 'G' loads and frees, the "EFF" rule picture, the missing-CG message, the
// clear screen, whole-screen pictures, the background scroll and the stripe reveal.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bank/mbf.h"
#include "graphics/menu/menuman.h"
#include "platform/game_strings.h"
#include "tests/scenario/pictures/pictures_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::ArcgWriter;
using testkit::ScnAssembler;
using testkit::SolidPicture;
using testkit::WriteBmp;

class LayersTest : public testkit::PicturesTest {
 protected:
  // CGs "EV\A" (red, 8 x 6 with hot spot 2, 1), "EV\B" (green, whole screen), "EV\RULE"
  // (8-bit, whole screen) and the rule pictures that are refused.
  void OpenStandardCgs() {
    // The order of the entries matters: "EV\A" comes first and has index 0, and a test looks for
    // its seen mark in cgSeen[0]. The refused rule pictures fail in different ways: wrong depth,
    // one column too narrow, and not readable at all.
    ArcgWriter cgs;
    cgs.Add("EV\\A", WriteBmp(SolidPicture(8, 6, 24, 2, 1, 0xFF0000)));
    cgs.Add("EV\\B", WriteBmp(SolidPicture(kWidth, kHeight, 24, 0, 0, 0x00FF00)));
    cgs.Add("EV\\RULE", WriteBmp(testkit::PatternPicture(kWidth, kHeight, 8)));
    cgs.Add("EV\\RULE24", WriteBmp(testkit::PatternPicture(kWidth, kHeight, 24)));
    cgs.Add("EV\\RULESMALL", WriteBmp(testkit::PatternPicture(kWidth - 1, kHeight, 8)));
    cgs.Add("EV\\BROKEN", "BM not a picture");
    OpenCgs(cgs);
  }

  // Records are numbered apart from slots: slots 0 to 7 use the record of the same number, while
  // slot 10 uses record 8.
  std::string RecordName(int record) { return P().scnState.layers[record].name; }
};

TEST_F(LayersTest, EachSlotTakesItsPictureAndRecord) {
  OpenStandardCgs();
  ScnAssembler code;
  // Slot 0 has to be loaded first, because a new background frees slots 1 to 7. Counting down
  // would leave just the background.
  for (int16_t slot = 0; slot < 8; ++slot)
    code.CG(slot, static_cast<int16_t>(slot * 3), -4, "EV\\A");
  code.CG(10, 5, 6, "EV\\RULE");
  Run(code);
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    TDIBUnit* unit = P().layerUnits[slot];
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Name, "PIC" + std::to_string(slot));
    EXPECT_EQ(unit->Tag, "EV\\A");
    const tagLAYERREC& record = P().scnState.layers[slot];
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(record.x, slot * 3);
    EXPECT_EQ(record.y, -4);
    EXPECT_EQ(RecordName(slot), "EV\\A");
  }
  // Slot 10 does not go into layerUnits: its picture is effUnit and its surface is named "EFF",
  // not "PIC10".
  ASSERT_NE(P().effUnit, nullptr);
  EXPECT_EQ(P().effUnit->Name, "EFF");
  EXPECT_EQ(P().effUnit->BytesPerPixel, 1);
  EXPECT_EQ(P().scnState.layers[8].kind, 1);
  EXPECT_EQ(RecordName(8), "EV\\RULE");
  EXPECT_EQ(P().scnState.layers[8].x, 5);
  EXPECT_EQ(P().cgArchive->Handle, platform::kNoFile);
  EXPECT_TRUE(messages_.Messages().empty());
  // Loading changes nothing on the screen; '~' does.
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0u);
  // The background of "EV\" was marked seen.
  EXPECT_NE(P().sysData.cgSeen[0], 0);
}

// The slot number is checked before the name matters: slot -1 asks for a picture that does not
// exist, and still no missing-CG message appears.
TEST_F(LayersTest, OtherSlotsAreIgnoredAndTheLoaderLetsTheEntryGo) {
  OpenStandardCgs();
  Run(ScnAssembler()
          .CG(8, 0, 0, "EV\\A")
          .CG(9, 0, 0, "EV\\A")
          .CG(11, 0, 0, "EV\\A")
          .CG(-1, 0, 0, "EV\\MISSING")
          .CG(8, 0, 0, ""));
  EXPECT_EQ(SurfacesNamed("PIC8") + SurfacesNamed("EFF"), 0);
  EXPECT_TRUE(messages_.Messages().empty());
  // The direct call shows the result that a script cannot see: null for an unused slot, with the
  // archive entry closed again.
  EXPECT_EQ(P().LoadLayerCG("EV\\A", 0, 9, 0), nullptr);
  EXPECT_EQ(P().cgArchive->Handle, platform::kNoFile);
  for (const tagLAYERREC& record : P().scnState.layers) EXPECT_EQ(record.kind, 0);
}

// Slot 0 is the hard case, since a background that loads clears the layers, objects, menus and
// windows. The lookup must therefore fail before any of that is thrown away, or a wrong name would
// cost the player the running scene.
TEST_F(LayersTest, AMissingCgIsReportedAndChangesNothing) {
  OpenStandardCgs();
  P().LoadLayerCG("EV\\B", 0, 0, 0);
  P().LoadLayerCG("EV\\A", 0, 3, 0);
  P().scnState.objectCount = 2;
  P().scriptMenu = TMenuMan::Make();
  P().scnState.windowCount = 1;
  P().scnState.windows[0].flags = 1;
  EXPECT_EQ(P().LoadLayerCG("EV\\NONE", 0, 0, 0), nullptr);
  const auto messages = messages_.Messages();
  // The list must not be empty here, because back() on an empty vector is undefined.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), platform::texts::MissingCg() + "EV\\NONE");
  EXPECT_EQ(P().layerUnits[0]->Tag, "EV\\B");
  EXPECT_NE(P().layerUnits[3], nullptr);
  EXPECT_EQ(P().scnState.objectCount, 2);
  EXPECT_NE(P().scriptMenu, nullptr);
  EXPECT_EQ(P().scnState.windows[0].flags, 1u);
}

TEST_F(LayersTest, LooseFilesAreLookedUpWithTheirExtensionButReportedWithout) {
  dir_.Write("cg/EV/A.bmp", WriteBmp(SolidPicture(8, 6, 24, 0, 0, 0xFF0000)));
  dir_.Write("cg/EV/WHOLE", WriteBmp(SolidPicture(4, 4, 24, 0, 0, 0x0000FF)));
  // With ArchiveMode off, the reader looks for plain files under its search folders instead of
  // archive entries.
  auto loose = std::make_unique<TArcLoad>();
  loose->ArchiveMode = false;
  loose->SearchFolders = {(dir_.path() / "cg").string()};
  P().cgArchive = std::move(loose);
  ASSERT_NE(P().LoadLayerCG("EV\\A", 0, 1, 0), nullptr);
  EXPECT_EQ(P().layerUnits[1]->Width, 8);
  // The file WHOLE exists, but a layer load looks for WHOLE.bmp and so misses it. The message then
  // gives the name as the script wrote it.
  EXPECT_EQ(P().LoadLayerCG("EV\\WHOLE", 0, 2, 0), nullptr);
  EXPECT_EQ(messages_.Messages(),
            std::vector<std::string>{platform::texts::MissingCg() + "EV\\WHOLE"});
  // The menu screens' picture takes the name as it is.
  P().ShowCG("EV\\WHOLE");
  EXPECT_EQ(Rgb(Screen(), 3, 3), 0x0000FFu);
  // Still the one message from the layer load, so ShowCG found its file.
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

// The overlay is loaded first, while the windows still have their settings, to show that slot 10
// leaves them alone. The background then clears the scene: layers 1 to 7, both menus and the
// counts of objects, buttons and animations. The overlay itself stays.
TEST_F(LayersTest, ABackgroundStartsANewSceneButTheOverlayKeepsTheWindows) {
  OpenStandardCgs();
  for (int slot : {1, 4, 7}) P().LoadLayerCG("EV\\A", 0, slot, 0);
  P().scriptMenu = TMenuMan::Make();
  P().scriptMenu2 = TMenuMan::Make();
  P().scnState.objectCount = 3;
  P().scnState.buttonCount = 2;
  P().scnState.animCount = 1;
  P().scnState.windowCount = 2;
  for (int w = 0; w < 2; ++w) {
    P().scnState.windows[w].flags = 3;
    std::strcpy(P().scnState.windows[w].faceName, "FACE");
  }
  P().LoadLayerCG("EV\\RULE", 0, 10, 0);
  EXPECT_EQ(P().scnState.windows[0].flags, 3u);
  EXPECT_STREQ(P().scnState.windows[1].faceName, "FACE");

  ASSERT_NE(P().LoadLayerCG("EV\\B", 0, 0, 0), nullptr);
  for (int slot = 1; slot < 8; ++slot) {
    EXPECT_EQ(P().layerUnits[slot], nullptr);
    EXPECT_EQ(P().scnState.layers[slot].kind, 0);
  }
  EXPECT_EQ(SurfacesNamed("PIC1") + SurfacesNamed("PIC4") + SurfacesNamed("PIC7"), 0);
  EXPECT_EQ(P().scriptMenu, nullptr);
  EXPECT_EQ(P().scriptMenu2, nullptr);
  EXPECT_EQ(P().scnState.objectCount, 0);
  EXPECT_EQ(P().scnState.buttonCount, 0);
  EXPECT_EQ(P().scnState.animCount, 0);
  for (int w = 0; w < 2; ++w) {
    // Flags go from 3 to 2: bit 0 is cleared and bit 1 kept. The face name is emptied by its first
    // byte.
    EXPECT_EQ(P().scnState.windows[w].flags, 2u);
    EXPECT_EQ(P().scnState.windows[w].faceName[0], 0);
  }
  EXPECT_NE(P().effUnit, nullptr);
}

TEST_F(LayersTest, AnEmptyNameFreesTheSlot) {
  OpenStandardCgs();
  // The first command frees a slot that was never filled, which must be harmless. The others fill
  // slots 2 and 10 and then empty them, which must also reset their records and free their
  // surfaces.
  Run(ScnAssembler()
          .CG(3, 0, 0, "")
          .CG(2, 0, 0, "EV\\A")
          .CG(10, 0, 0, "EV\\RULE")
          .CG(2, 0, 0, "")
          .CG(10, 0, 0, ""));
  EXPECT_EQ(P().layerUnits[2], nullptr);
  EXPECT_EQ(P().effUnit, nullptr);
  EXPECT_EQ(P().scnState.layers[2].kind, 0);
  EXPECT_EQ(P().scnState.layers[8].kind, 0);
  EXPECT_EQ(SurfacesNamed("PIC2") + SurfacesNamed("EFF"), 0);
}

// A picture that is found but cannot be used empties its slot, unlike a missing one, which leaves
// the old picture in place. The good rule picture is loaded once, so the first refusal shows that
// it is dropped; the next two start from an empty slot. No message is given.
TEST_F(LayersTest, TheRulePictureMustBeEightBitAndCoverTheScreen) {
  OpenStandardCgs();
  ASSERT_NE(P().LoadLayerCG("EV\\RULE", 0, 10, 0), nullptr);
  for (const char* refused : {"EV\\RULE24", "EV\\RULESMALL", "EV\\BROKEN"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(P().LoadLayerCG(refused, 0, 10, 0), nullptr);
    EXPECT_EQ(P().effUnit, nullptr);
    EXPECT_EQ(P().scnState.layers[8].kind, 0);
    EXPECT_EQ(SurfacesNamed("EFF"), 0);
  }
  // A picture that cannot be read leaves its slot empty too.
  P().LoadLayerCG("EV\\A", 0, 5, 0);
  EXPECT_EQ(P().LoadLayerCG("EV\\BROKEN", 0, 5, 0), nullptr);
  EXPECT_EQ(P().layerUnits[5], nullptr);
  EXPECT_EQ(P().scnState.layers[5].kind, 0);
  EXPECT_TRUE(messages_.Messages().empty());
}

// The name has 103 characters. The record keeps the first 79 and a terminator, while the surface's
// tag keeps them all, so a record's name may not be enough to find a long-named picture again.
TEST_F(LayersTest, LongNamesAreCutInTheRecord) {
  ArcgWriter cgs;
  const std::string name = "EV\\" + std::string(100, 'N');
  cgs.Add(name, WriteBmp(SolidPicture(2, 2, 24, 0, 0, 0)));
  OpenCgs(cgs);
  ASSERT_NE(P().LoadLayerCG(name, 0, 1, 0), nullptr);
  EXPECT_EQ(RecordName(1), name.substr(0, 79));
  EXPECT_EQ(P().layerUnits[1]->Tag, name);
}

TEST_F(LayersTest, ClearScreenBlanksTheScreenAndForgetsTheScene) {
  OpenStandardCgs();
  P().LoadLayerCG("EV\\B", 0, 0, 0);
  P().LoadLayerCG("EV\\A", 0, 6, 0);
  P().LoadLayerCG("EV\\RULE", 0, 10, 0);
  Paint(P().bgSurface, 0x123456);
  Paint(Screen(), 0x654321);
  P().scnState.windowCount = 1;
  P().scnState.windows[0].flags = 3;
  // Values other than 0 are needed here, or the check of the counts after the clear would prove
  // nothing.
  P().scnState.objectCount = P().scnState.animCount = P().scnState.buttonCount = 4;
  P().scnState.layerCount = 2;
  P().windowShown = true;
  Counter<bool> shown;
  // The hook holds a pointer to the local counter, which notes how often it was called and with
  // which value.
  P().OnWindowShown = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&shown);
  P().stripeUnit = std::make_shared<TDIBUnit>();

  P().ClearScreen();
  EXPECT_EQ(Rgb(P().bgSurface, 10, 10), 0u);
  EXPECT_EQ(Rgb(Screen(), kWidth - 1, kHeight - 1), 0u);
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(shown.count, 1);
  EXPECT_FALSE(shown.last);
  // The same change as with a new background: bit 0 is cleared and bit 1 stays.
  EXPECT_EQ(P().scnState.windows[0].flags, 2u);
  for (int32_t count : {P().scnState.layerCount, P().scnState.objectCount, P().scnState.animCount,
                        P().scnState.buttonCount})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(P().layerUnits[0], nullptr);
  EXPECT_EQ(P().layerUnits[6], nullptr);
  EXPECT_NE(P().effUnit, nullptr);  // the overlay survives
  EXPECT_EQ(P().stripeUnit, nullptr);
  EXPECT_TRUE(P().dirty);
}

// The picture's hot spot is (2, 1), yet its red starts at (0, 0) and ends at (7, 5), so ShowCG
// does not shift it. The surface named "PIC" is gone after the drawing.
TEST_F(LayersTest, ShowCGDrawsTheWholePictureWithoutItsHotSpot) {
  OpenStandardCgs();
  P().ShowCG("EV\\A");
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(Screen(), 7, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(Screen(), 8, 5), 0u);
  EXPECT_EQ(SurfacesNamed("PIC"), 0);
  EXPECT_TRUE(P().dirty);
  P().ShowCG("EV\\NONE");
  EXPECT_EQ(messages_.Messages().back(), platform::texts::MissingCg() + "EV\\NONE");
}

// Both slots are filled and layerCount is 2, so there would be something to swap; the units must
// still stay where they are.
TEST_F(LayersTest, SwapLayersChangesNothing) {
  OpenStandardCgs();
  P().LoadLayerCG("EV\\A", 0, 1, 0);
  P().LoadLayerCG("EV\\B", 0, 2, 0);
  P().scnState.layerCount = 2;
  P().SwapLayers();
  EXPECT_EQ(P().layerUnits[1]->Tag, "EV\\A");
  EXPECT_EQ(P().layerUnits[2]->Tag, "EV\\B");
}

TEST_F(LayersTest, TheScrollWithoutStepsCapturesTheScreenAndReturns) {
  Paint(Screen(), 0x102030);
  Counter<bool> shown;
  P().OnWindowShown = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&shown);
  P().windowShown = true;
  // The four values are target x, target y, step x and step y. With both steps 0 the scroll is
  // over at once, whatever the targets are.
  P().scrollStep = {5, 5, 0, 0};
  P().savedState = psCountdown;
  P().playState = psLayerScroll;
  P().StepLayerScroll();
  EXPECT_EQ(P().playState, psCountdown);
  // On its way out the scroll copies the screen to the work surface and to the clean background,
  // and calls the window hook with the current windowShown.
  EXPECT_EQ(Rgb(P().workSurface, 1, 1), 0x102030u);
  EXPECT_EQ(Rgb(P().bgSurface, 1, 1), 0x102030u);
  EXPECT_EQ(shown.count, 1);
  EXPECT_TRUE(shown.last);
}

TEST_F(LayersTest, TheScrollMovesTheBackgroundToItsTargetThenReturns) {
  OpenStandardCgs();
  P().playState = psLayerScroll;
  P().savedState = psRunScript;
  // Step x is not 0 here, so it is the missing background that ends the scroll.
  P().scrollStep = {-10, 0, -4, 0};
  P().StepLayerScroll();  // no background: nothing to scroll
  EXPECT_EQ(P().playState, psRunScript);

  P().LoadLayerCG("EV\\A", 0, 0, 0);  // 8 x 6 red, hot spot (2, 1)
  P().scnState.layers[0].x = 20;
  P().scnState.layers[0].y = 10;
  // From (20, 10), x goes 16, 12 and then 8, which is held at the target 10; y goes 13 and then
  // 16, held at 14. An axis must stop at its target even when the distance is no multiple of its
  // step.
  P().scrollStep = {10, 14, -4, 3};
  P().playState = psLayerScroll;
  const int16_t expect_x[] = {16, 12, 10, 10};
  const int16_t expect_y[] = {13, 14, 14, 14};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    // A black screen before each step makes sure that the red pixel was drawn by this step.
    Paint(Screen(), 0);
    P().StepLayerScroll();
    EXPECT_EQ(P().scnState.layers[0].x, expect_x[frame]);
    EXPECT_EQ(P().scnState.layers[0].y, expect_y[frame]);
    if (frame < 2) {
      EXPECT_EQ(P().playState, psLayerScroll);
      // The hot spot (2, 1) is added to the record's position: in the first frame (16, 13) puts
      // the top left pixel at (18, 14).
      const int left = expect_x[frame] + 2, top = expect_y[frame] + 1;
      EXPECT_EQ(Rgb(Screen(), left, top), 0xFF0000u);
      EXPECT_EQ(Rgb(Screen(), left - 1, top), 0u);
    }
  }
  // Frame 2 reached both targets and drew; frame 3 found no steps and returned.
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(P().scrollStep[2], 0);
}

TEST_F(LayersTest, TheStripeRevealWidensEachColumnAndEndsAfterTheLastOne) {
  auto image = std::make_shared<TDIBUnit>();
  image->Create(kWidth, 4, 24);
  box_.Fill(image.get(), 0xFF, 0xFF, 0xFF);
  // The four rows start at the hot spot, so the picture covers screen rows 2 to 5.
  image->HotY = 2;
  P().stripeUnit = image;
  P().stripeDirection = 'H';
  P().wipePos = 0;
  P().savedState = psCountdown;
  P().playState = psStripeScroll;

  P().StepStripeScroll();
  // Columns of 16, 15, 14 and 13 pixels from x = 0, 16, 32 and 48.
  for (int x : {0, 15, 16, 30, 32, 45, 48, 60}) EXPECT_EQ(Rgb(Screen(), x, 2), 0xFFFFFFu) << x;
  // The first black pixels after columns 1, 2 and 3: 16 + 15 = 31, 32 + 14 = 46 and 48 + 13 = 61.
  for (int x : {31, 46, 61}) EXPECT_EQ(Rgb(Screen(), x, 2), 0u) << x;
  EXPECT_EQ(Rgb(Screen(), 0, 1), 0u);  // placed at the hot spot
  EXPECT_EQ(P().wipePos, 16);
  // The last column starts 3 pixels short of its full 16, so three more steps fill the screen. The
  // state changes one step later, so the complete picture is shown before the return.
  for (int frame = 1; frame < 4; ++frame) P().StepStripeScroll();
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(Rgb(Screen(), x, 5), 0xFFFFFFu) << x;
  EXPECT_EQ(P().playState, psStripeScroll);
  P().StepStripeScroll();  // (64 + 15) / 16 = 4 frames, then the return
  EXPECT_EQ(P().playState, psCountdown);

  // The picture is still set for 'V' and gone for the step after it. Both times a single step ends
  // in psRunScript, not in the psCountdown of before.
  P().stripeDirection = 'V';
  P().playState = psStripeScroll;
  P().StepStripeScroll();
  EXPECT_EQ(P().playState, psRunScript);
  P().stripeUnit.reset();
  P().playState = psStripeScroll;
  P().StepStripeScroll();
  EXPECT_EQ(P().playState, psRunScript);
}

// One entry serves both loaders: the same bytes open as a menu with one item and as a bank with
// one picture. A missing name gives null without a message, unlike a missing CG, so it is up to
// the caller to notice. The file is closed after hits and misses alike.
TEST_F(LayersTest, MenusAndBanksComeFromTheGraphicsArchiveWithoutMessages) {
  ArcgWriter graphics;
  graphics.Add("Data\\MENU", testkit::WriteMenuBank({{"N_OK", SolidPicture(4, 4, 24, 0, 0, 1)}}));
  OpenGraphics(graphics);
  Owned<TMenuMan> menu = P().LoadMenu("Data\\MENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetItemCount(), 1);
  std::unique_ptr<TMBF> bank = P().LoadMbf("Data\\MENU");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->Count(), 1);
  EXPECT_EQ(P().LoadMenu("Data\\NONE"), nullptr);
  EXPECT_EQ(P().LoadMbf("Data\\NONE"), nullptr);
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(P().graphicsArchive->Handle, platform::kNoFile);
}

// stripeUnit shares ownership of its picture, so unless it is reset along with the banks it would
// keep that picture alive.
TEST_F(LayersTest, FreeingTheScriptBanksEndsTheRevealsHoldOnItsPicture) {
  P().stripeUnit = std::make_shared<TDIBUnit>();
  P().FreeScriptMbfs();
  EXPECT_EQ(P().stripeUnit, nullptr);
}

}  // namespace
