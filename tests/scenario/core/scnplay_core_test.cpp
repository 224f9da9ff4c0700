/*
 * Exercises the player without running a script: its starting values, the setters, pausing,
 * presenting, its surfaces and its lifetime. Most tests use the fixture's player and set its
 * public fields by hand before a call, so that a reset or an untouched value can be seen
 * afterwards. Surfaces made by the player are also listed in the engine box, so creating and
 * destroying a player has to keep that list in step. The last test works on the program-wide
 * player instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"
#include "tests/scenario/scnplay_fixture.h"

namespace {

using testkit::ScnPlayTest;

// Takes containers and plain arrays of any element type; an empty one counts as all zero.
bool AllZero(const auto& bytes) {
  return std::all_of(std::begin(bytes), std::end(bytes), [](auto v) { return v == 0; });
}

TEST_F(ScnPlayTest, NewPlayerHasItsDefaultsAndEmptyTables) {
  TScnPlay& p = P();
  EXPECT_TRUE(AllZero(p.sysData.readText));
  EXPECT_TRUE(AllZero(p.sysData.cgSeen));
  EXPECT_TRUE(AllZero(p.sysData.scenarioRead));
  EXPECT_TRUE(AllZero(p.sysData.voiceOff));
  EXPECT_TRUE(AllZero(p.sysData.registers));
  EXPECT_TRUE(AllZero(p.sysData.flagBytes));
  EXPECT_EQ(p.scriptBuffer.size(), 0x40000u);
  EXPECT_EQ(p.scriptCapacity, 0x40000);
  EXPECT_EQ(p.backlog.size(), 16384u);
  EXPECT_FALSE(p.running);
  EXPECT_FALSE(p.paused);
  EXPECT_EQ(p.playState, psIdle);
  EXPECT_EQ(p.textSpeed, 3);
  EXPECT_EQ(p.autoTextSpeed, 1);
  EXPECT_EQ(p.currentSpeed, 1);
  EXPECT_TRUE(p.callsEnabled);
  EXPECT_EQ(p.thumbBytes, 57600);
  EXPECT_EQ(p.choiceColour, 15);
  EXPECT_EQ(p.choiceFocusColour, 6);
  EXPECT_FALSE(p.OnPresent.Bound());
  EXPECT_FALSE(p.OnHostCommand.Bound());
  // A script was never loaded: running it meets the end of the data at once.
  EXPECT_EQ(p.PeekOp(), 0);
}

TEST_F(ScnPlayTest, SettersClampSilently) {
  // Given value, expected speed, expected mode. Speeds keep -1 as a value of its own, while
  // anything lower becomes 0 and anything above 100 becomes 100. The transition mode has no such
  // exception: -1 becomes 0 there, and 7 becomes 2.
  const std::tuple<int, int, int> speeds[] = {{-5, 0, 0},    {-1, -1, 0}, {0, 0, 0},
                                              {150, 100, 2}, {7, 7, 2},   {-3, 0, 0}};
  for (auto [given, speed, mode] : speeds) {
    SCOPED_TRACE(given);
    // Set again in each round, because SetTextSpeed is expected to clear both the skip and the
    // typed count even when the speed itself is unchanged.
    P().skipThisFrame = true;
    P().typedChars = 9;
    P().SetTextSpeed(given);
    EXPECT_EQ(P().textSpeed, speed);
    EXPECT_EQ(P().typedChars, 0);
    EXPECT_FALSE(P().skipThisFrame);
    P().SetAutoTextSpeed(given);
    EXPECT_EQ(P().autoTextSpeed, speed);
    P().SetAutoWait(given);
    EXPECT_EQ(P().autoWait, speed);
    P().SetSpareWait(given);
    EXPECT_EQ(P().spareWait, speed);
    P().SetTransitionMode(given);
    EXPECT_EQ(P().transitionMode, std::clamp(given, 0, 2));
  }
}

TEST_F(ScnPlayTest, SkipReadOnlyShortensTypingOnlyInTheFirstStyle) {
  P().SetSkipReadOnly(true);
  EXPECT_TRUE(P().readOnlySkip);
  EXPECT_TRUE(P().skipThisFrame);
  // A new player has a current speed of 1, so the 0 comes from the call.
  EXPECT_EQ(P().currentSpeed, 0);
  P().SetSkipReadOnly(false);
  EXPECT_FALSE(P().readOnlySkip);

  // A second player on the same box, so that the first one's changed speed and skip flag cannot
  // affect the result. In style 1 the setter records the choice but leaves the typing alone.
  auto other = std::make_unique<TScnPlay>(box_, &sound_);
  other->readSkipStyle = 1;
  other->SetSkipReadOnly(true);
  EXPECT_TRUE(other->readOnlySkip);
  EXPECT_FALSE(other->skipThisFrame);
  EXPECT_EQ(other->currentSpeed, 1);
}

TEST_F(ScnPlayTest, ResumingDropsAClickThatArrivedWhilePaused) {
  P().SetPaused(true);
  // Set after pausing, so only the later resume can be what clears it.
  P().clickPending = true;
  P().SetPaused(true);  // unchanged: nothing happens
  EXPECT_TRUE(P().clickPending);
  P().SetPaused(false);
  EXPECT_FALSE(P().paused);
  EXPECT_FALSE(P().clickPending);
}

// Each hook adds one letter, so a single string shows both the order of the calls and how often
// each was made.
struct PresentLog {
  std::string order;
  void Overlay(TScnPlay*) { order += "O"; }
  void Before(TScnPlay*) { order += "B"; }
  void Show(TScnPlay*) { order += "P"; }
};

TEST_F(ScnPlayTest, PresentFiresTheOverlayOnceAfterARedrawNotice) {
  PresentLog log;
  P().OnRedrawOverlay = TScnHook<void(TScnPlay*)>::Bind<&PresentLog::Overlay>(&log);
  P().OnBeforePresent = TScnHook<void(TScnPlay*)>::Bind<&PresentLog::Before>(&log);
  P().OnPresent = TScnHook<void(TScnPlay*)>::Bind<&PresentLog::Show>(&log);
  P().redrawNotify = true;
  P().dirty = true;
  // The first call gives "OBP" and clears the redraw notice; the second finds none and adds only
  // "BP".
  P().Present();
  P().Present();
  EXPECT_EQ(log.order, "OBPBP");
  EXPECT_FALSE(P().redrawNotify);
  EXPECT_FALSE(P().dirty);
}

TEST_F(ScnPlayTest, InitScreenMakesScreenSizedSurfacesListedInTheEngine) {
  // The screen has to exist first, as InitScreen takes the width and height of its surfaces from
  // it.
  box_.CreateScreen(800, 600);
  P().InitScreen();
  EXPECT_EQ(P().screenWidth, 800);
  EXPECT_EQ(P().screenHeight, 600);
  ASSERT_NE(P().bgSurface, nullptr);
  ASSERT_NE(P().fadeSurface, nullptr);
  EXPECT_EQ(P().bgSurface->Width, 800);
  EXPECT_EQ(P().msgSurface->Height, 600);
  EXPECT_EQ(P().winUnit, nullptr);
  EXPECT_EQ(box_.EraseSource, P().bgSurface);
  EXPECT_EQ(P().currentLayout, box_.DefaultLayout.get());
  // Counted after InitScreen, so the list already holds the player's surfaces. A second
  // CreateSurfaces must replace those entries, or the engine would keep stale ones.
  const std::size_t listed = box_.Surfaces.size();
  P().CreateSurfaces();  // made again, not added
  EXPECT_EQ(box_.Surfaces.size(), listed);
  // From here on only the box may be used, since the player is gone. Its four surfaces have to
  // leave the list with it, or the engine would hold pointers to freed ones.
  player_.reset();  // the destructor takes them out of the engine's list
  EXPECT_EQ(box_.Surfaces.size(), listed - 4);
}

TEST_F(ScnPlayTest, ClearBacklogEmptiesTheRing) {
  P().backlogHead = 300;
  P().backlogCount = 256;
  P().ClearBacklog();
  EXPECT_EQ(P().backlogHead, 0);
  EXPECT_EQ(P().backlogCount, 0);
}

TEST(ScnPlayInstance, TheProgramsPlayerIsMadeOnFirstUseAndCanBeDestroyed) {
  TScnPlay& first = GetScnPlay();
  EXPECT_EQ(&first, gScnPlay);
  EXPECT_EQ(&GetScnPlay(), &first);
  // The reference taken above dangles after this call, so only the global pointer is checked.
  DestroyScnPlay();
  EXPECT_EQ(gScnPlay, nullptr);
  // The engine goes after the player, because a player's destructor may still take surfaces out of
  // the engine's list.
  DestroyDIBBox();
}

}  // namespace
