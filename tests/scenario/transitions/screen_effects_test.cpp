// The screen effects of '*': the quake and its table, negative, flashes, the mosaic pulse,
// the window records they hide, and the clean picture they leave for the next update.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "graphics/compose/device_context.h"
#include "scenario/transitions/scaled_blit.h"
#include "tests/scenario/transitions/transitions_fixture.h"

namespace {

using testkit::TransitionsTest;

// The two colours differ in each channel, so neither a picture taken from the wrong surface nor a
// blend of the two can pass for one of them.
constexpr uint32_t kOld = 0x204060, kNew = 0xE0A010;

// Each shaken frame stretches a 48 x 32 area of "Bg" over the whole 64 x 48 screen. The seventh
// step, past the six offsets, shows the plain picture and returns to the saved state.
TEST_F(TransitionsTest, QuakeShakesTheCleanPictureForSevenFrames) {
  MakeScreen(64, 48);
  Gradient(P().bgSurface);
  Paint(Screen(), 0xFFFFFF);
  TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
  Effect(0);
  EXPECT_EQ(P().playState, psScreenEffect);
  EXPECT_EQ(P().savedState, psRunScript);
  const int offsets[6][2] = {{-2, -8}, {0, 8}, {2, -4}, {0, 4}, {-2, -2}, {0, 2}};
  for (const auto& o : offsets) {
    // Cleared before the step, so the whole-screen rectangle checked below is what this one frame
    // marked.
    Screen()->ResetDirtyRect();
    P().StepScreenEffect();
    ASSERT_EQ(P().playState, psScreenEffect);
    // The area rests at (8, 8), and the offsets keep it inside the picture: the first frame starts
    // at (6, 0), the second at (8, 16), which ends exactly at the bottom edge, 16 + 32 = 48.
    dc::StretchCopy(*reference, 0, 0, 64, 48, *P().bgSurface, 8 + o[0], 8 + o[1], 48, 32,
                    dc::StretchMode::Nearest);
    EXPECT_TRUE(SamePixels(Screen(), reference)) << o[0] << "," << o[1];
    EXPECT_EQ(Screen()->DirtyRect, (TDirtyRect{0, 0, 64, 48}));
  }
  P().StepScreenEffect();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(SamePixels(Screen(), P().bgSurface));
}

TEST_F(TransitionsTest, QuakeStretchGivesTheDeviceContextStretchPixels) {
  MakeScreen(64, 48);
  Gradient(P().bgSurface);
  TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
  std::vector<int32_t> columns, runs;
  std::vector<uint8_t> row;
  // Areas inside "Bg" (near the scale of 1, enlarged, shrunk) and one reaching out of it.
  for (auto [sx, sy, sw, sh] : {std::tuple{6, 0, 48, 32},
                                {10, 16, 48, 32},
                                {0, 0, 64, 48},
                                {3, 5, 10, 7},
                                {0, 0, 64, 48},
                                {20, 20, 60, 40}}) {
    SCOPED_TRACE(testing::Message() << sx << "," << sy << " " << sw << "x" << sh);
    // Both targets start in one colour, so pixels left unwritten by an area reaching out of "Bg"
    // must be the same ones in both.
    Paint(Screen(), 0x010203);
    Paint(reference, 0x010203);
    dc::StretchCopy(*reference, 0, 0, 64, 48, *P().bgSurface, sx, sy, sw, sh,
                    dc::StretchMode::Nearest);
    // The three buffers are carried from area to area; the second 64 x 48 area finds in them what
    // the 10 x 7 one left.
    transitions::StretchOver(*Screen(), *P().bgSurface, sx, sy, sw, sh, {columns, row, runs});
    EXPECT_TRUE(SamePixels(Screen(), reference));
  }
}

TEST_F(TransitionsTest, QuakeOutsideItsTableIsFinished) {
  MakeScreen(64, 48);
  Gradient(P().bgSurface);
  // The table has positions 0 to 5, so 6 is the first one past it and -1 lies before it.
  for (int position : {6, 9, 200, -1}) {
    Paint(Screen(), 0xFFFFFF);
    // Effect comes before the position is overwritten because it enters psScreenEffect; in another
    // state Finish would count no frames.
    Effect(0);
    // As a save loaded in the effect's state leaves them.
    P().fadeLevel = position;
    P().fadeTo = 255;
    EXPECT_EQ(Finish(psScreenEffect), 1) << position;
    EXPECT_TRUE(SamePixels(Screen(), P().bgSurface));
  }
}

TEST_F(TransitionsTest, OneFrameEffectsAndEffectsWithoutARoutine) {
  struct Case {
    int effect;
    // Effect 1 gives 0xFFFFFF ^ 0x204060 = 0xDFBF9F; 9 and -1 have no routine, so the colour
    // painted on the screen beforehand stays.
    uint32_t screen;
  };
  for (Case c : {Case{1, 0xFFFFFF ^ kOld}, Case{2, kOld}, Case{3, 0xFFFFFF}, Case{4, 0xFF0000},
                 Case{5, 0x0000FF}, Case{9, 0x123456}, Case{-1, 0x123456}}) {
    SCOPED_TRACE(c.effect);
    MakeScreen(64, 48);
    Paint(P().bgSurface, kOld);
    Paint(Screen(), 0x123456);
    Effect(c.effect);
    EXPECT_EQ(Finish(psScreenEffect), 1);
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(Rgb(Screen(), 10, 10), c.screen);
    EXPECT_TRUE(P().dirty);
  }
}

TEST_F(TransitionsTest, NegativeTwiceGivesBackThePicture) {
  MakeScreen(64, 48);
  Paint(P().bgSurface, kOld);
  Effect(1);
  Finish(psScreenEffect);
  EXPECT_EQ(Rgb(P().bgSurface, 0, 0), 0xFFFFFF ^ kOld);  // "Bg" itself stays negative
  // The second run inverts the already negative "Bg", so 0xDFBF9F turns back into 0x204060.
  Effect(1);
  Finish(psScreenEffect);
  EXPECT_EQ(Rgb(Screen(), 0, 0), kOld);
}

TEST_F(TransitionsTest, AFlashIsLeftBehindByTheNextFadeWhichStartsFromBg) {
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  Effect(3);
  Finish(psScreenEffect);
  EXPECT_EQ(Rgb(Screen(), 0, 0), 0xFFFFFFu);
  Update(25);
  P().StepTransition();
  // At level 16 red comes to about 44, mostly the 0x20 of "Bg"; a fade starting from the white
  // flash would give about 253.
  EXPECT_EQ(Rgb(Screen(), 0, 0), Blend(kNew, kOld, 16));
}

TEST_F(TransitionsTest, MosaicPulseGrowsAndShrinksItsBlocks) {
  MakeScreen(64, 48);
  Gradient(P().bgSurface);
  Paint(P().workSurface, kNew);
  TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
  Effect(6);
  P().StepScreenEffect();  // blocks of 1: "Work" stays as it was
  EXPECT_EQ(Rgb(Screen(), 3, 3), kNew);
  // Blocks grow to 15 in frame 15, peak at 32 - 16 = 16 in frame 16 and are back at 2 in frame 30.
  // Each frame is made from "Bg", not from the blocks of the frame before.
  for (int frame = 2; frame <= 30; ++frame) {
    P().StepScreenEffect();
    const int n = frame <= 15 ? frame : 32 - frame;
    box_.Mosaic(reference, P().bgSurface, n);
    ASSERT_TRUE(SamePixels(P().workSurface, reference)) << frame;
    ASSERT_TRUE(SamePixels(Screen(), reference)) << frame;
  }
  // Frame 30 still belongs to the effect; the 31st step shows the plain picture and ends it.
  EXPECT_EQ(P().playState, psScreenEffect);
  P().StepScreenEffect();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(SamePixels(Screen(), P().bgSurface));
}

TEST_F(TransitionsTest, EffectsHideTheWindowRecordsOfADamagedCountWithinTheArray) {
  MakeScreen(64, 48);
  for (auto& w : P().scnState.windows) {
    // Hiding clears the low bit, so 3 becomes 2 and the other flag must survive.
    w.flags = 3;
    std::strcpy(w.faceName, "FACE");
  }
  P().scnState.windowCount = 99;  // from a damaged save
  P().windowShown = true;
  Counter<bool> shown;
  P().OnWindowShown = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&shown);
  Effect(2);
  for (const auto& w : P().scnState.windows) {
    EXPECT_EQ(w.flags, 2u);
    EXPECT_STREQ(w.faceName, "FACE");  // '*' keeps the faces
  }
  EXPECT_FALSE(P().windowShown);
  Finish(psScreenEffect);
  EXPECT_EQ(shown.count, 2);  // at the start and at the finish

  // Records 0 to 2 are now within the count. Called directly, the method empties their faces as
  // well, while record 3, the first past the count, keeps its own.
  P().scnState.windowCount = 3;
  P().windowShown = true;
  P().HideWindowRecords();
  EXPECT_STREQ(P().scnState.windows[2].faceName, "");
  EXPECT_STREQ(P().scnState.windows[3].faceName, "FACE");
  EXPECT_FALSE(P().windowShown);
}

}  // namespace
