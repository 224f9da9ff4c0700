// The update op '~' and its transitions: frame counts by speed, the pixels of "Work", "Msg"
// and the screen after chosen frames, the zooms against the scaled clone, the random rows.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "platform/random.h"
#include "scenario/transitions/scaled_blit.h"
#include "tests/scenario/transitions/transitions_fixture.h"

namespace {

using testkit::TransitionsTest;

// "Bg" and the screen usually start as kOld and "Work" as kNew. Red and green rise between them
// and blue falls, so a blend with swapped operands shows up in each channel.
constexpr uint32_t kOld = 0x204060, kNew = 0xE0A010;

// --- frame counts on the 800 x 600 screen, for the normal speed, the faster one and skip ---

struct FrameCase {
  int effect;
  // Calls of StepTransition until the state changes, the closing one included. The order matches
  // the speed index of the test below.
  int normal, faster, skip;
};

class TransitionFrames : public TransitionsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TransitionFrames, TakeTheirFramesAndEndOnTheNewPicture) {
  const FrameCase c = GetParam();
  MakeScreen(800, 600);
  TDIBUnit* layer = nullptr;
  // The zooms need a layer to scale, as without one they end on their first frame. It covers 200 x
  // 100 at the corner, clear of the pixel (400, 599) checked at the end.
  if (c.effect == 23 || c.effect == 24) layer = Layer(1, 200, 100, 0, 0, 0x0000FF);
  auto rule = Rule();
  P().effUnit = rule.get();
  const int expected[3] = {c.normal, c.faster, c.skip};
  for (int speed = 0; speed < 3; ++speed) {
    SCOPED_TRACE(speed);
    // The run before ended with the new picture in "Bg" and on the screen, so the old one has to
    // be painted again for each speed.
    OldAndNew(kOld, kNew);
    if (layer) Put(1, layer, 0, 0);
    // Speed 1 is transitionMode 1; speed 2 is skipMode on top of the normal mode 0, so the two are
    // not combined here.
    P().transitionMode = speed == 1 ? 1 : 0;
    P().skipMode = speed == 2;
    Update(c.effect);
    ASSERT_EQ(P().playState, psTransition);
    EXPECT_EQ(P().savedState, psRunScript);
    EXPECT_EQ(Finish(), expected[speed]);
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(Rgb(Screen(), 400, 599), kNew);
    EXPECT_EQ(Rgb(P().bgSurface, 400, 599), kNew);
  }
  // The rule picture belongs to this test and is freed on return, while the player lives on in the
  // fixture; its pointer must go first.
  P().effUnit = nullptr;
}

// Some counts follow from the steps tested further down. Effect 25 rises by 16, so 15 blends and
// the end make 16 frames, and skipping leaves one blend at 128 and the end. Effects 17 and 18
// uncover 20 rows a frame, 600 / 20 + 1 = 31, and 19 and 20 do so by columns, 800 / 20 + 1 = 41.
INSTANTIATE_TEST_SUITE_P(
    Effects, TransitionFrames,
    ::testing::Values(FrameCase{1, 4, 4, 4}, FrameCase{44, 4, 4, 4}, FrameCase{-3, 4, 4, 4},
                      FrameCase{25, 16, 8, 2}, FrameCase{26, 8, 4, 2}, FrameCase{27, 4, 2, 2},
                      FrameCase{5, 9, 6, 3}, FrameCase{22, 8, 7, 4}, FrameCase{23, 16, 8, 8},
                      FrameCase{24, 16, 8, 8}, FrameCase{29, 16, 16, 16}, FrameCase{38, 32, 32, 16},
                      FrameCase{43, 16, 8, 4}, FrameCase{40, 32, 32, 16}, FrameCase{41, 39, 39, 20},
                      FrameCase{42, 32, 32, 16}, FrameCase{7, 32, 32, 32},
                      FrameCase{16, 42, 42, 22}, FrameCase{13, 35, 35, 18},
                      FrameCase{11, 26, 26, 26}, FrameCase{17, 31, 31, 31},
                      FrameCase{18, 31, 31, 31}, FrameCase{19, 41, 41, 41},
                      FrameCase{20, 41, 41, 41}, FrameCase{60, 16, 8, 4}, FrameCase{61, 16, 8, 4},
                      FrameCase{62, 32, 16, 8}, FrameCase{63, 32, 16, 8}),
    [](const ::testing::TestParamInfo<FrameCase>& param_info) {
      const int e = param_info.param.effect;
      // Test names may hold only letters, digits and underscores, so the sign of -3 is spelled out
      // as "minus3".
      return e < 0 ? "minus" + std::to_string(-e) : "effect" + std::to_string(e);
    });

// Driven by the frame step: the script waits in the transition's frames and goes on after.
TEST_F(TransitionsTest, ScriptsWaitForTheirTransitionsAndEffectsFrameByFrame) {
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  AddScript("A", testkit::ScnAssembler().Update(27).Notify(1).ScreenEffect(0).Notify(2).End());
  OpenScenarios();
  P().StartScenario("A");
  Counter<int16_t> notes;
  P().OnScriptNotify = TScnHook<void(int16_t)>::Bind<&Counter<int16_t>::Hit>(&notes);
  std::vector<int> frames_to_note;
  // The limit of 30 frames lets a script that never goes on fail the comparison below instead of
  // hanging the test.
  for (int frame = 1; frame <= 30 && notes.count < 2; ++frame) {
    const int before = notes.count;
    P().Step(true);
    if (notes.count > before) frames_to_note.push_back(frame);
  }
  // '~' ends frame 1; frames 2-5 are the transition; the script goes on in frame 6 up to
  // the '*', whose 7 frames are 7-13.
  EXPECT_EQ(frames_to_note, (std::vector<int>{6, 14}));
  // The quake ends on "Bg", which the transition before it has already made the new picture.
  EXPECT_EQ(Rgb(Screen(), 0, 0), kNew);
}

// --- the update itself ---

TEST_F(TransitionsTest, InstantUpdatesComposeTheLayersAndShowThemAtOnce) {
  struct Case {
    int effect, mode;
    bool no_transition, disable_unseen;
    TScnPlayState state;
  };
  // Four ways to an instant update: effect 0, transitionMode 2, noTransition, and effect 0 again
  // with disableUnseenItems, which goes to psIdle instead of back to the script.
  for (Case c : {Case{0, 0, false, false, psRunScript}, Case{25, 2, false, false, psRunScript},
                 Case{17, 0, true, false, psRunScript}, Case{0, 0, false, true, psIdle}}) {
    SCOPED_TRACE(c.effect);
    MakeScreen(64, 48);
    Paint(Screen(), kOld);
    Paint(P().workSurface, 0x0000FF);  // "Work" is not cleared: uncovered parts stay
    Layer(0, 40, 48, 0, 0, 0xFF0000);
    TDIBUnit* small = Layer(3, 8, 6, 5, 7, 0x00FF00);
    small->HotX = 2;
    small->HotY = 1;
    P().transitionMode = c.mode;
    P().noTransition = c.no_transition;
    P().disableUnseenItems = c.disable_unseen;
    P().windowShown = true;
    testkit::ScnPlayTest::Counter<bool> shown;
    P().OnWindowShown = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&shown);
    Update(c.effect);
    EXPECT_EQ(P().playState, c.state);
    // The small layer starts at (5 + 2, 7 + 1) = (7, 8). The pixel to its left shows layer 0, and
    // x = 50 lies past that layer's 40 columns, where the old blue of "Work" remains.
    EXPECT_EQ(Rgb(P().workSurface, 7, 8), 0x00FF00u);  // record place plus hot spot
    EXPECT_EQ(Rgb(P().workSurface, 6, 8), 0xFF0000u);
    EXPECT_EQ(Rgb(P().workSurface, 50, 8), 0x0000FFu);
    EXPECT_EQ(Rgb(Screen(), 7, 8), 0x00FF00u);
    EXPECT_EQ(Rgb(P().bgSurface, 50, 8), 0x0000FFu);
    EXPECT_FALSE(P().windowShown);
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(P().dirty);
  }
}

TEST_F(TransitionsTest, CrossFadesBlendAtTheirLevelsFromTheCleanPicture) {
  struct Case {
    int effect;
    bool skip;
    std::vector<int> levels;
  };
  std::vector<int> sixteenths;
  // Gives 16, 32 and so on up to 240, the 15 blended frames of effect 25; the step after them ends
  // the fade and is checked apart.
  for (int l = 16; l < 256; l += 16) sixteenths.push_back(l);
  for (const Case& c :
       {Case{25, false, sixteenths}, Case{25, true, {128}}, Case{44, false, {64, 128, 192}},
        Case{-3, false, {64, 128, 192}}, Case{27, false, {64, 128, 192}}}) {
    SCOPED_TRACE(c.effect);
    MakeScreen(64, 48);
    OldAndNew(kOld, kNew);
    Paint(Screen(), 0xFFFFFF);  // a flash on screen; the fade starts from "Bg"
    P().skipMode = c.skip;
    Update(c.effect);
    // Update alone has already replaced the white with "Bg", before any step is taken.
    EXPECT_EQ(Rgb(Screen(), 3, 3), kOld);
    for (int level : c.levels) {
      P().StepTransition();
      ASSERT_EQ(P().playState, psTransition);
      EXPECT_EQ(Rgb(Screen(), 3, 3), Blend(kNew, kOld, level)) << level;
      EXPECT_EQ(Rgb(Screen(), 4, 3), Blend(kNew, kOld, level)) << level;  // every pixel
    }
    P().StepTransition();
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(Rgb(Screen(), 3, 3), kNew);
    // The level rests at 255 at the end, although 240 + 16 would be 256.
    EXPECT_EQ(P().fadeLevel, 255);
  }
}

TEST_F(TransitionsTest, WholeScreenTransitionBlendsEveryOtherPixelOfWorkAsItIs) {
  for (int mode : {0, 1}) {
    MakeScreen(64, 48);
    OldAndNew(kOld, kNew);
    P().transitionMode = mode;
    // WholeScreenTransition is called without Update, so no layers are composed and effectNumber
    // has to be set here; it chooses the routine to run.
    P().effectNumber = 0;
    P().WholeScreenTransition();
    ASSERT_EQ(P().playState, psTransition);
    P().StepTransition();
    // The level rises by 8 or by 64 a frame, which gives 256 / 8 = 32 and 256 / 64 = 4 frames.
    const int level = mode == 0 ? 8 : 64;
    // Exactly one pixel of each neighbouring pair has changed. Which one comes first is left open;
    // the blended one must have the exact level.
    EXPECT_EQ(Rgb(Screen(), 0, 0) == kOld, Rgb(Screen(), 1, 0) != kOld);
    EXPECT_EQ(Rgb(Screen(), 0, 1) == kOld, Rgb(Screen(), 1, 1) != kOld);
    EXPECT_NE(Rgb(Screen(), 1, 0) == kOld, Rgb(Screen(), 1, 1) == kOld);  // rows alternate
    EXPECT_TRUE(Rgb(Screen(), 0, 0) == Blend(kNew, kOld, level) ||
                Rgb(Screen(), 1, 0) == Blend(kNew, kOld, level));
    // The 1 stands for the step already taken above.
    EXPECT_EQ(Finish() + 1, mode == 0 ? 32 : 4);
    EXPECT_EQ(Rgb(Screen(), 1, 0), kNew);
    EXPECT_EQ(P().playState, psRunScript);
  }
  // With transitions off "Work" goes to the screen at once; after a strip wipe the wipe's
  // position is already past the edge, so it ends on its first frame.
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  P().transitionMode = 2;
  P().redrawAfterTransition = true;
  P().WholeScreenTransition();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(Rgb(Screen(), 5, 5), kNew);
  EXPECT_FALSE(P().redrawAfterTransition);
  // Mode 2 would make the next update instant and no wipe would run, so the normal mode comes back
  // first.
  P().transitionMode = 0;
  Update(16);
  Finish();
  // The screen already shows kNew after the wipe; a third colour proves that the single frame
  // copied "Work" again.
  Paint(P().workSurface, 0x123456);
  P().WholeScreenTransition();
  EXPECT_EQ(Finish(), 1);
  EXPECT_EQ(Rgb(Screen(), 5, 5), 0x123456u);
}

TEST_F(TransitionsTest, StripWipesRevealTheirStripsOfWork) {
  struct Case {
    int effect;
    // Effects 17 and 18 show 20 rows from the top or the bottom, 19 and 20 show 20 columns from
    // the left or the right. In 7, even rows come in from the top (0 to 18) while odd ones come
    // from the bottom (47 to 29); 16 does the same with columns.
    std::vector<std::tuple<int, int, bool>> pixels;  // x, y, shows the new picture
  };
  // On 64 x 48, after the first frame.
  const Case cases[] = {
      {17, {{5, 0, true}, {5, 19, true}, {5, 20, false}}},
      {18, {{5, 47, true}, {5, 28, true}, {5, 27, false}}},
      {19, {{0, 5, true}, {19, 5, true}, {20, 5, false}}},
      {20, {{63, 5, true}, {44, 5, true}, {43, 5, false}}},
      {7,
       {{5, 0, true},
        {5, 1, false},
        {5, 18, true},
        {5, 20, false},
        {5, 47, true},
        {5, 46, false},
        {5, 29, true}}},
      {16,
       {{0, 5, true}, {1, 5, false}, {18, 5, true}, {20, 5, false}, {63, 5, true}, {62, 5, false}}},
      {13,
       {{23, 5, true},
        {45, 5, true},
        {46, 5, false},
        {47, 5, false},
        {48, 5, true},
        {63, 5, true}}},
      {11, {{5, 19, true}, {5, 37, true}, {5, 38, false}, {5, 40, true}, {5, 47, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    MakeScreen(64, 48);
    OldAndNew(kOld, kNew);
    P().wipePos = 1000;  // left by an earlier stripe reveal: the wipe starts it again
    Update(c.effect);
    P().StepTransition();
    for (auto [x, y, shown] : c.pixels)
      EXPECT_EQ(Rgb(Screen(), x, y), shown ? kNew : kOld) << x << "," << y;
    // "Work" is the source of the strips and must come through the frame unchanged.
    EXPECT_EQ(Rgb(P().workSurface, 5, 5), kNew);
  }
}

// --- zooms ---

// The reference: the picture cloned at the scaled size and blitted.
TEST_F(TransitionsTest, ScaledBlitDrawsWhatTheScaledCloneDraws) {
  MakeScreen(64, 48);
  auto alpha = Picture32(13, 9);
  TDIBUnit* opaque = box_.NewSurface(13, 9, "Opaque");
  Gradient(opaque);
  auto wide = Picture32(13, 9);
  wide->HasAlpha = false;  // a 32-bit picture drawn as opaque: three bytes of four
  TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
  std::vector<int32_t> columns;
  std::vector<uint8_t> row;
  std::vector<int32_t> runs;
  // The buffers above serve all sizes in turn, so each call finds the contents of another size.
  // The places include partly and wholly hidden ones: at x = -60 a picture 13 wide is off the
  // screen, but one 130 wide still covers it.
  for (TDIBUnit* src : {alpha.get(), opaque, wide.get()})
    for (auto [sw, sh] :
         {std::pair{13, 9}, {52, 36}, {27, 10}, {7, 5}, {130, 90}, {1, 1}, {12, 9}, {14, 20}})
      for (auto [x, y] :
           {std::pair{0, 0}, {-5, -3}, {40, 30}, {-60, 2}, {63, 47}, {64, 0}, {-200, -200}}) {
        SCOPED_TRACE(testing::Message() << src->BytesPerPixel << src->HasAlpha << " " << sw << "x"
                                        << sh << " at " << x << "," << y);
        // Both targets start from the same gradient, so pixels outside the picture must stay as
        // they were and translucent ones blend over a varied ground.
        Gradient(Screen());
        Gradient(reference);
        auto clone = src->CloneScaled(sw, sh);
        box_.Blit(reference, clone.get(), x, y);
        Screen()->ResetDirtyRect();
        // A null target means the back buffer here, as the comparison with Screen() shows.
        transitions::BlitScaled(box_, nullptr, *src, x, y, sw, sh, {columns, row, runs});
        ASSERT_TRUE(SamePixels(Screen(), reference));
        Screen()->ResetDirtyRect();
        // This second round compares the marked areas, not the pixels. The rectangle is reset
        // before each draw, as marks left by the first would hide a missing one from the second.
        box_.Blit(nullptr, clone.get(), x, y);
        const TDirtyRect blit_dirty = Screen()->DirtyRect;
        Screen()->ResetDirtyRect();
        transitions::BlitScaled(box_, nullptr, *src, x, y, sw, sh, {columns, row, runs});
        EXPECT_EQ(Screen()->DirtyRect, blit_dirty);
      }
}

TEST_F(TransitionsTest, ZoomsScaleTheTopLayerOverTheOthersAndLeaveItAtItsHotSpot) {
  for (int effect : {23, 24})
    for (bool with_alpha : {false, true}) {
      SCOPED_TRACE(testing::Message() << effect << " alpha " << with_alpha);
      MakeScreen(64, 48);
      OldAndNew(kOld, 0x0000FF);
      Layer(0, 64, 48, 0, 0, 0xFF0000);
      auto picture = Picture32(20, 12);
      TDIBUnit* top = picture.get();
      if (!with_alpha) {
        top = box_.NewSurface(20, 12, "PIC2");
        Gradient(top);
      }
      // The hot spot (30, 20) and the record's place (5, 3) differ, so the test can tell which of
      // them positions the picture.
      top->HotX = 30;
      top->HotY = 20;
      Put(2, top, 5, 3);
      TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
      Update(effect);
      EXPECT_EQ(P().topLayer, 2);
      EXPECT_EQ(Rgb(P().workSurface, 40, 25), 0xFF0000u);  // slot 2 is left out of "Work"
      for (int frame = 1; frame < 16; ++frame) {
        P().StepTransition();
        // The scale is level / 256 and falls from just under 4 towards 1: 976 in frame 1, 304 in
        // frame 15; the 16th step, where it would be 256, ends the zoom.
        const int level = 1024 - 48 * frame;
        const int sw = 20 * level / 256, sh = 12 * level / 256;
        // Effect 23 scales the distance from the screen's centre, effect 24 keeps the picture's
        // own centre at (40, 26). In frame 1 the size is 76 x 45, placed at (25, 9) by 23 and at
        // (2, 4) by 24. Divisions cut towards zero: -1952 / 256 is -7, so x is 32 - 7 = 25.
        const int x = effect == 23 ? 32 + (30 - 32) * level / 256 : 30 + 10 - sw / 2;
        const int y = effect == 23 ? 24 + (20 - 24) * level / 256 : 20 + 6 - sh / 2;
        // "Work" holds the other layers without the zoomed one, so each frame is rebuilt from it
        // and no larger picture of an earlier frame remains.
        box_.Blit(reference, P().workSurface, 0, 0);
        auto clone = top->CloneScaled(sw, sh);
        box_.Blit(reference, clone.get(), x, y);
        ASSERT_TRUE(SamePixels(Screen(), reference)) << frame;
      }
      P().StepTransition();
      EXPECT_EQ(P().playState, psRunScript);
      // At its hot spot, without the record's place.
      box_.Blit(reference, P().layerUnits[0], 0, 0);
      box_.Blit(reference, top, 30, 20);
      EXPECT_TRUE(SamePixels(P().workSurface, reference));
      EXPECT_TRUE(SamePixels(Screen(), reference));
      // The slot may point to the picture owned by this pass of the loop, which is freed at its
      // end.
      P().layerUnits[2] = nullptr;
    }
}

TEST_F(TransitionsTest, ZoomEndsAtOnceWhenItsLayerIsGone) {
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  Update(23);  // no layer at all
  EXPECT_EQ(P().topLayer, -1);
  EXPECT_EQ(Finish(), 1);
  EXPECT_EQ(Rgb(Screen(), 1, 1), kNew);

  TDIBUnit* top = Layer(4, 10, 10, 0, 0, 0x00FF00);
  Update(24);
  P().StepTransition();
  // The next step has to notice the empty slot and end the zoom instead of drawing the freed
  // layer.
  P().FreeLayerCG(4);  // the slot emptied while the zoom runs
  EXPECT_EQ(P().layerUnits[4], nullptr);
  (void)top;
  EXPECT_EQ(Finish(), 1);
  EXPECT_EQ(P().playState, psRunScript);
}

// --- rule transitions ---

TEST_F(TransitionsTest, RuleTransitionsFollowTheRulePicture) {
  MakeScreen(64, 48);
  auto rule = Rule();
  struct Case {
    int effect, level;
  };
  // Levels after one step. 60 uncovers the low rule bytes first and 61 the high ones; 62 and 63 do
  // the same with a soft edge.
  for (Case c : {Case{60, 16}, Case{61, 240}, Case{62, 239}, Case{63, -240}}) {
    SCOPED_TRACE(c.effect);
    OldAndNew(kOld, kNew);
    P().effUnit = rule.get();
    Update(c.effect);
    P().StepTransition();
    EXPECT_EQ(P().fadeLevel, c.level);
    for (auto [x, y] : {std::pair{0, 0}, {3, 2}, {5, 0}, {40, 47}, {63, 10}}) {
      // The five pixels have the rule bytes 0, 14, 20, 207 and 6; the last is 63 * 4 + 10 = 262,
      // wrapped. At level 16, effect 60 therefore shows the new picture at 0, 14 and 6 only.
      const int r = (x * 4 + y) % 256;
      uint32_t expected;
      if (c.effect == 60)
        expected = r < c.level ? kNew : kOld;
      else if (c.effect == 61)
        expected = r > c.level ? kNew : kOld;
      else if (c.effect == 62)
        expected = Blend(kOld, kNew, std::clamp(r + c.level, 0, 255));
      else
        expected = Blend(kNew, kOld, std::clamp(r + c.level, 0, 255));
      EXPECT_EQ(Rgb(Screen(), x, y), expected) << x << "," << y;
    }
    Finish();
  }
  // Without the rule picture the transition ends on its first frame.
  P().effUnit = nullptr;
  OldAndNew(kOld, kNew);
  Update(62);
  EXPECT_EQ(Finish(), 1);
  EXPECT_EQ(Rgb(Screen(), 0, 0), kNew);
}

// --- rows and mosaics ---

TEST_F(TransitionsTest, JitteredRowsComeFromTheSharedRandomState) {
  MakeScreen(64, 48);
  for (bool skip : {false, true}) {
    platform::SetRandomState(0x1234);
    std::vector<int> table;
    // The draws must come in the player's order: 64 shifts from -16 to 15 for the table, then one
    // more in the first step for the entry at which row 0 starts.
    for (int i = 0; i < 64; ++i) table.push_back(platform::Random15() % 32 - 16);
    const int s = platform::Random15();
    // Back to the same state, so that Update and the first step draw the very numbers foreseen
    // here.
    platform::SetRandomState(0x1234);
    Gradient(P().bgSurface);
    Paint(P().workSurface, kNew);
    P().skipMode = skip;
    Update(43);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(P().fxTable[i], table[i]);
    P().StepTransition();
    EXPECT_EQ(P().fadeLevel, skip ? 64 : 16);
    for (int y : {0, 1, 30, 47}) {
      const int shift = table[(s + y) % 64];
      for (int x : {0, 10, 63}) {
        const uint8_t* p = box_.PixelAt(P().msgSurface, x, y);
        // Blue holds the source column, so a shift of -5 at x = 0 must read 59. The remainder is
        // taken twice because it is negative for a negative sum. Green still equals y, as rows
        // move only sideways.
        EXPECT_EQ(p[0], ((x + shift) % 64 + 64) % 64) << y;
        EXPECT_EQ(p[1], y);
      }
    }
    Finish();
  }
}

TEST_F(TransitionsTest, WobbleGrowsOnTheSineTableTwiceAsFastWhenSkipping) {
  MakeScreen(64, 48);
  for (bool skip : {false, true}) {
    Gradient(P().bgSurface);
    Paint(P().workSurface, kNew);
    P().skipMode = skip;
    Update(38);
    EXPECT_EQ(P().fxTable[0], 2048);
    EXPECT_EQ(P().fxTable[255], 2047);  // truncated, just below the start
    P().StepTransition();
    const int counter = skip ? 72 : 40;
    EXPECT_EQ(P().fxCounter, counter);
    EXPECT_EQ(P().fadeLevel, skip ? 16 : 8);
    for (int y : {0, 5, 20, 47}) {
      // With table entry 2048, row 0 moves by 2048 * 40 / 4096 = 20 columns, or by 36 at the
      // skipping counter of 72. The pixel at x = 0 then shows that source column in its blue.
      const int shift = P().fxTable[y] * counter / 4096;
      EXPECT_EQ(box_.PixelAt(P().msgSurface, 0, y)[0], shift % 64) << y;
    }
    Finish();
  }
}

TEST_F(TransitionsTest, MosaicsAndTheDropWorkInMsgAndFade) {
  MakeScreen(64, 48);
  TDIBUnit* reference = box_.NewSurface(64, 48, "Reference");
  TDIBUnit* reference2 = box_.NewSurface(64, 48, "Reference2");
  // Called before each effect, since the one before it ended with its new picture in "Bg".
  auto fresh = [&] {
    Gradient(P().bgSurface);
    Paint(P().workSurface, kNew);
    // A plain "Work" would look the same in blocks of any size; the varying first column makes a
    // wrong size show.
    for (int y = 0; y < 48; ++y) P().workSurface->RowAt(y)[0] = static_cast<uint8_t>(y * 5);
  };
  // 40: the new picture in blocks of 33, then 32.
  fresh();
  Update(40);
  P().StepTransition();
  box_.Mosaic(reference, P().workSurface, 33);
  EXPECT_TRUE(SamePixels(P().msgSurface, reference));
  EXPECT_EQ(P().fxCounter, 32);
  Finish();
  // 41: the old picture in blocks of 2; no fade before the blocks pass 8.
  fresh();
  Paint(Screen(), 0);
  Update(41);
  P().StepTransition();
  box_.Mosaic(reference, P().bgSurface, 2);
  EXPECT_TRUE(SamePixels(P().msgSurface, reference));
  EXPECT_EQ(P().fadeLevel, 0);
  Finish();
  // 42: old in blocks of 2 in "Msg", new in blocks of 31 in "Fade".
  fresh();
  Update(42);
  P().StepTransition();
  box_.Mosaic(reference, P().bgSurface, 2);
  box_.Mosaic(reference2, P().workSurface, 31);
  EXPECT_TRUE(SamePixels(P().msgSurface, reference));
  EXPECT_TRUE(SamePixels(P().fadeSurface, reference2));
  Finish();
  // 29: the old picture moved down by 48 / 16 rows in "Msg"; the rows above keep the copy.
  fresh();
  Update(29);
  P().StepTransition();
  EXPECT_EQ(box_.PixelAt(P().msgSurface, 5, 10)[1], 7);
  EXPECT_EQ(box_.PixelAt(P().msgSurface, 5, 1)[1], 1);
  // Column 5 of "Work" is plain kNew, away from the varied first column. The old side of the blend
  // is the moved picture in "Msg", not "Bg".
  EXPECT_EQ(Rgb(Screen(), 5, 10), Blend(kNew, Rgb(P().msgSurface, 5, 10), 16));
  Finish();
}

// --- the end ---

TEST_F(TransitionsTest, TheEndRestoresTheStateAndBringsBackTheWindowlessText) {
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  P().disableUnseenItems = true;
  Update(27);
  Finish();
  EXPECT_EQ(P().playState, psIdle);

  P().disableUnseenItems = false;
  // Without a window the end of a transition shows the text again: windowShown and redrawNotify
  // are set and the hook is called once.
  P().noWindowMode = true;
  Counter<TScnPlay*> changed;
  P().OnMainWindowChanged = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&changed);
  Update(27);
  Finish();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(P().windowShown);
  EXPECT_TRUE(P().redrawNotify);
  EXPECT_EQ(changed.count, 1);

  // This flag holds the text back once, even though noWindowMode is still on: it is cleared at the
  // end, the window stays hidden and the hook's count stays at 1.
  P().redrawAfterTransition = true;
  P().windowShown = false;
  Update(27);
  Finish();
  EXPECT_FALSE(P().redrawAfterTransition);
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(TransitionsTest, CountersThatCannotReachTheirEndStopTheTransition) {
  MakeScreen(64, 48);
  OldAndNew(kOld, kNew);
  // '.25' runs the routine of the last effect number with the counters it finds.
  for (int effect : {22, 41}) {
    P().effectNumber = effect;
    // Counting down from 1 leads away from the end that these effects count up to, so the routine
    // has to stop by itself. If it did not, Finish would give up at 5000 frames and the count
    // would fail.
    P().fxCounter = 1;
    P().fxCounterStep = -1;
    P().WholeScreenTransition();
    EXPECT_EQ(Finish(), 1) << effect;
    EXPECT_EQ(Rgb(Screen(), 0, 0), kNew);
  }
}

}  // namespace
