// Typing at the reader's speed and the waits for the reader, driven frame by frame through
// the frame step: the cadence per speed, the step's character limit, the click and page
// waits in auto mode with and without a voice playing, and "/n" before the end of a message.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/anim/soanm.h"
#include "graphics/text/txtlayout.h"
#include "tests/scenario/text/text_window_fixture.h"
#include "tests/support/voice_pack_writer.h"

namespace {

using namespace texttest;
using testkit::ScnAssembler;

// Steps the player frame by frame and checks when characters appear, when a wait begins and what
// ends it. A test either assembles a short scenario and lets the script reach the wait, or starts
// a script that only waits and sets the player's state by hand. Start() builds the graphics
// archive, so a change to the cursor pictures has to come before it. Frame counts are taken from
// the moment a cursor is first shown, and the voice is a flag that the test switches.
class TypingWaitsTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeLayouts();
    AddCursorSet();
  }
  // Layout 0 is the message window; its text begins at (266, 465), which the cursor positions
  // below build on.
  tagTXTLAYOUT* Window() { return box_.GetLayout(0); }
};

// At speed 1 the four characters come in frames 2, 4, 6 and 8; at speed 0 all of them come in
// frame 1.
TEST_F(TypingWaitsTest, SpeedSTypesOneCharacterEverySPlusOneFrames) {
  struct Case {
    int speed;
    std::vector<int> frames;  // frames after the text record's frame that type a character
  };
  for (const Case& c : {Case{1, {2, 4, 6, 8}}, Case{3, {4, 8, 12, 16}}, Case{0, {1}}}) {
    SCOPED_TRACE(c.speed);
    ScnAssembler code;
    code.TextId(1).Text(Sjis({kA, kI, kU, kA})).Wait(0);
    Start(code);
    P().SetTextSpeed(c.speed);
    P().Step(true);  // the text record
    ASSERT_EQ(P().playState, psTyping);
    std::vector<int> typed;
    int column = Window()->Column;
    // The state is tested before the step, so the frame that types the last character and ends the
    // typing is still recorded. The slowest case ends at frame 16, within the 20 allowed.
    for (int frame = 1; frame <= 20 && P().playState == psTyping; ++frame) {
      P().Step(true);
      if (Window()->Column != column) typed.push_back(frame);
      column = Window()->Column;
    }
    EXPECT_EQ(typed, c.frames);
  }
}

TEST_F(TypingWaitsTest, AFastStepTypes256DoubleByteCharactersAndSingleBytesDoNotCount) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += Sjis({'a', kA});
  Start(ScnAssembler().Wait(0));
  P().OpenWindow(Window());
  box_.BeginText(Window(), 0, text.c_str());
  P().currentSpeed = 0;
  P().playState = psTyping;
  P().TypeText();
  // Column counts 1 for a single byte and 2 for a double-byte character, so each pair adds 3. The
  // first call stops after 256 pairs at 768, and the second types the other 44 and reaches 900.
  EXPECT_EQ(Window()->Column, 256 * 3);
  EXPECT_EQ(P().playState, psTyping);
  P().TypeText();
  EXPECT_EQ(Window()->Column, 300 * 3) << "the offset rests on the end of the text";
  EXPECT_EQ(P().playState, psRunScript);
}

// An auto click wait: the countdown of 15 set at the cursor's first frame falls by 2 a frame,
// so the wait ends 8 frames later, but never while the voice plays.
TEST_F(TypingWaitsTest, AutoClickWaitEndsEightFramesAfterTheCursorOrWhenTheVoiceEnds) {
  for (const bool voice : {false, true}) {
    SCOPED_TRACE(voice);
    ScnAssembler code;
    code.TextId(1)
        .Voice(testkit::PackVoiceRecord(1, {100, 50}))
        .Text(Sjis({kA, '/', 'c', kI}))
        .EndMessage()
        .Wait(0);
    Start(code);
    P().SetTextSpeed(0);
    P().SetAutoTextSpeed(0);
    P().SetAutoMode(true);
    sound_.voicePlaying = voice;
    const int cursor = StepUntil([&] { return P().clickCursorShown; });
    ASSERT_GT(cursor, 0);
    EXPECT_EQ(P().playState, psClickWait);
    // The cursor stands after the typed character, 8 pixels on.
    EXPECT_EQ(P().clickCursor->X, 266 + 20 + 8);
    EXPECT_EQ(P().clickCursor->Y, 419 + 46);
    if (voice) {
      // 30 frames are well over the 8 that the countdown needs, so only the voice can still be
      // holding the wait.
      for (int i = 0; i < 30; ++i) P().Step(true);
      EXPECT_EQ(P().playState, psClickWait);
      sound_.voicePlaying = false;
      P().Step(true);
      EXPECT_NE(P().playState, psClickWait) << "the countdown ran out while the voice played";
    } else {
      // After 7 frames 15 has fallen to 1, and the eighth takes it below zero.
      EXPECT_EQ(StepUntil([&] { return P().playState != psClickWait; }), 8);
    }
    EXPECT_FALSE(P().clickCursorShown);
  }
}

TEST_F(TypingWaitsTest, AutoModeGoesOnWhenTheClickCursorsAnimationStops) {
  // A cursor animation that draws once and stops: the wait starts it again every frame.
  graphics_ = testkit::ArcgWriter();
  // The archive writer was emptied just before, so this set replaces the one from SetUp instead of
  // joining it.
  AddCursorSet({{1, 0, 1, {}}, {0, 0, 0, {}}});
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, '/', 'c', kI})).EndMessage().TextId(2).Text(Sjis({kU})).Wait(0);
  int wait_starts = 0;
  struct Hooks {
    int* starts;
    void Wait(TScnPlay*) { ++*starts; }
  } hooks{&wait_starts};
  Start(code);
  // The hook calls into the local object, which must therefore outlive the steps below.
  P().OnWaitStart = TScnHook<void(TScnPlay*)>::Bind<&Hooks::Wait>(&hooks);
  P().SetTextSpeed(0);
  P().SetAutoTextSpeed(0);
  P().SetAutoMode(true);
  P().SetAutoWait(10);
  ASSERT_GT(StepUntil([&] { return P().clickCursorShown; }), 0);
  EXPECT_GT(StepUntil([&] { return P().playState != psClickWait; }), 0)
      << "the auto countdown started again with the click cursor";
  ASSERT_GT(StepUntil([&] { return P().playState == psPageWait; }), 0);
  // Taken once the page wait has begun, so a hook call caused by restarting the stopped animation
  // would show as a difference at the end.
  const int starts = wait_starts;
  EXPECT_GT(StepUntil([&] { return P().playState != psPageWait; }, 400), 0)
      << "the auto countdown started again with the page cursor";
  EXPECT_EQ(wait_starts, starts) << "one page wait starts once";
}

// Compares the 4x4 area under the cursor from just before it appears with the same area after a
// click has removed it.
TEST_F(TypingWaitsTest, TheClickCursorLeavesTheWindowAsItWasWhenItGoes) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, '/', 'c', kI})).EndMessage().Wait(0);
  Start(code);
  P().SetTextSpeed(0);
  // What the screen held under the cursor in the frame before it came.
  std::vector<std::array<uint8_t, 3>> before;
  int x = 0, y = 0;
  for (int frame = 0; frame < 50 && !P().clickCursorShown; ++frame) {
    // Emptied every frame, so that after the loop only the pixels from the last frame without a
    // cursor remain.
    before.clear();
    x = 266 + 20 + 8;
    y = 419 + 46;
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx) before.push_back(ScreenPixel(x + dx, y + dy));
    P().Step(true);
  }
  ASSERT_TRUE(P().clickCursorShown);
  // The area was sampled at a position worked out in advance; the comparison means something only
  // if the cursor really stands there.
  ASSERT_EQ(P().clickCursor->X, x);
  ASSERT_EQ(P().clickCursor->Y, y);
  EXPECT_NE(ScreenPixel(x, y), before[0]) << "the cursor is drawn";
  P().MouseDown(0, 0, 10, 10);
  P().Step(true);
  ASSERT_FALSE(P().clickCursorShown);
  // Runs through the saved pixels in the order they were stored, row by row.
  std::size_t i = 0;
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(ScreenPixel(x + dx, y + dy), before[i++]);
}

TEST_F(TypingWaitsTest, AutoPageWaitLastsAutoWaitFramesAndOutlastsALongVoice) {
  for (const bool voice : {false, true}) {
    SCOPED_TRACE(voice);
    ScnAssembler code;
    code.TextId(1).Text(Sjis({kA})).EndMessage().TextId(2).Text(Sjis({kI})).Wait(0);
    Start(code);
    P().SetTextSpeed(0);
    P().SetAutoTextSpeed(0);
    P().SetAutoWait(10);
    P().SetAutoMode(true);
    sound_.voicePlaying = voice;
    const int cursor = StepUntil([&] { return P().pageCursorShown; });
    ASSERT_GT(cursor, 0);
    EXPECT_EQ(P().playState, psPageWait);
    // The page cursor has a fixed place, the last of the 26 columns on the last of the 3 lines,
    // wherever the text ended.
    EXPECT_EQ(P().pageCursor->X, box_.ColumnX(Window(), 25));
    EXPECT_EQ(P().pageCursor->Y, box_.LineY(Window(), 2));
    if (voice) {
      for (int i = 0; i < 40; ++i) {
        // Moved off the top before each step, so the 0 checked afterwards must have been written
        // by that step.
        Window()->Line = 2;
        P().Step(true);
        ASSERT_EQ(Window()->Line, 0) << "the next page starts at the top";
      }
      EXPECT_EQ(P().playState, psPageWait);
      sound_.voicePlaying = false;
      P().Step(true);
      EXPECT_NE(P().playState, psPageWait);
    } else {
      // The auto wait of 10 is used up one per frame, unlike the click wait, which falls by 2.
      EXPECT_EQ(StepUntil([&] { return P().playState != psPageWait; }), 10);
    }
    EXPECT_FALSE(P().pageCursorShown);
    EXPECT_EQ(P().currentWindow->textCount, 0) << "the page was emptied";
    // When the countdown ends the wait, the page stays empty for that frame and the next text
    // record is read one frame later.
    P().Step(true);
    EXPECT_EQ(P().currentWindow->textCount, 1) << "the next page began with its text";
  }
}

TEST_F(TypingWaitsTest, NoWaitMarkSkipsThePageWaitOfTheEndOfMessage) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, '/', 'n'})).EndMessage().Wait(0);
  Start(code);
  P().SetTextSpeed(0);
  bool page_wait = false;
  for (int i = 0; i < 5; ++i) {
    P().Step(true);
    // Collected over all frames, because a look at the last state alone would miss a wait that
    // came and went.
    page_wait = page_wait || P().playState == psPageWait;
  }
  EXPECT_FALSE(page_wait);
  EXPECT_EQ(P().playState, psIdle) << "the wait record after the message was reached";
  // The mark has been used up by the end of this message, so it does not carry over to a later
  // one.
  EXPECT_EQ(P().currentWindow->noWait, 0);
  EXPECT_EQ(P().currentWindow->flags & 2u, 2u) << "the page end is still marked";
}

TEST_F(TypingWaitsTest, AClickInThePageWaitGoesOnAndTheMarksWaitForTheReader) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, '/', 'p', kI})).TextId(2).Text(Sjis({kU})).Wait(0);
  int waits = 0;
  struct Hooks {
    int* waits;
    void Wait(TScnPlay*) { ++*waits; }
  } hooks{&waits};
  Start(code);
  P().OnWaitStart = TScnHook<void(TScnPlay*)>::Bind<&Hooks::Wait>(&hooks);
  P().SetTextSpeed(0);
  // Auto mode is off here, so the wait holds until the click below.
  StepUntil([&] { return P().pageCursorShown; });
  EXPECT_EQ(P().playState, psPageWait);
  EXPECT_EQ(waits, 2) << "the mark and the cursor's first frame";
  EXPECT_EQ(P().currentWindow->flags & 2u, 2u);
  P().MouseDown(0, 0, 10, 10);
  P().Step(true);
  EXPECT_FALSE(P().pageCursorShown);
  EXPECT_EQ(P().currentWindow->textCount, 1) << "the script went on in the same frame";
  P().Step(true);
  // One double-byte character from the start of the line makes 2 columns.
  EXPECT_EQ(Window()->Column, 2) << "the new page's text was typed";
}

TEST_F(TypingWaitsTest, WithoutCursorsAnAutoWaitGoesOnOnceTheCountdownIsOut) {
  graphics_ = testkit::ArcgWriter();  // no "DATA\\Cursor.bal"
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, '/', 'c', kI})).Wait(0);
  Start(code);
  ASSERT_EQ(P().clickCursor, nullptr);
  P().SetTextSpeed(0);
  P().SetAutoTextSpeed(0);
  // The countdown is set at a cursor's first frame. With no cursor it is never set and counts as
  // run out, so the wait ends in the step that began it.
  P().SetAutoMode(true);
  P().Step(true);
  P().Step(true);  // typed up to the click mark; the wait ran once at once
  EXPECT_NE(P().playState, psClickWait) << "nothing restarted the countdown";
}

TEST_F(TypingWaitsTest, TheCornerCursorWaitsForAClickOnly) {
  Start(ScnAssembler().Wait(0));
  P().Step(true);
  P().SetAutoMode(true);
  // Set by hand, since the script here holds nothing but a wait. Auto mode is on to show that it
  // does not end this state.
  P().playState = psCornerCursorWait;
  for (int i = 0; i < 30; ++i) P().Step(true);
  EXPECT_EQ(P().playState, psCornerCursorWait);
  // The cursor stands 48 pixels in from the right and lower edges of the 800x600 screen, at (752,
  // 552).
  EXPECT_EQ(P().pageCursor->X, 800 - 48);
  EXPECT_EQ(P().pageCursor->Y, 600 - 48);
  P().MouseDown(0, 0, 1, 1);
  P().Step(true);
  EXPECT_NE(P().playState, psCornerCursorWait);
}

TEST_F(TypingWaitsTest, ACursorAfterAFullLineGoesToTheStartOfTheNext) {
  Start(ScnAssembler().Wait(0));
  P().OpenWindow(Window());
  tagTXTLAYOUT* w = Window();
  box_.BeginText(w, 0, "");
  int x, y;
  P().GetCursorPosition(w, x, y);
  EXPECT_EQ(x, 266);
  EXPECT_EQ(y, 465);
  // With 26 columns this gives 52, two for each double-byte character. The cursor then belongs one
  // line further down, 26 pixels below 465, at 491.
  w->Column = 2 * w->Columns;  // the offset has passed a full line of double-byte characters
  P().GetCursorPosition(w, x, y);
  EXPECT_EQ(x, w->LineStartX);
  EXPECT_EQ(y, 465 + 6 + 20);
}

TEST_F(TypingWaitsTest, RestoredRecordsRefillThePageAndDrawIt) {
  Start(ScnAssembler().Wait(0));
  P().OpenWindow(Window());
  tagWINDOWREC* window = P().currentWindow;
  // Stale counts: if they were kept, the two records below would give a textCount of 6 instead of
  // 2.
  window->writePos = 100;  // left over from the page before
  window->textCount = 4;
  // Without the glyph cache each character drawn reaches the font log, even a repeated one.
  Window()->Cache.reset();
  fonts_.ClearLog();
  for (const std::string& text : {Sjis({kA}), Sjis({kI, kU})}) {
    TScnRecord record;
    // The length covers itself, the type byte, the text and one byte after it: 5 for one character
    // and 7 for two, which add up to the write position of 12 checked below.
    record.Bytes[0] = static_cast<uint8_t>(text.size() + 3);
    record.Bytes[1] = 0x09;
    std::copy(text.begin(), text.end(), record.Bytes.begin() + 2);
    P().RestoreTextRecord(window, record);
  }
  EXPECT_EQ(window->textCount, 2) << "line 0 started a new page";
  EXPECT_EQ(window->writePos, 5u + 7u);
  // Each restored record took a line of its own.
  EXPECT_EQ(Window()->Line, 2);
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kI, kU}));
}

TEST_F(TypingWaitsTest, TheWheelGoesOnLikeAClickUnlessTheWindowIsHidden) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA})).EndMessage().TextId(2).Text(Sjis({kI})).EndMessage().Wait(0);
  Start(code);
  P().SetTextSpeed(0);
  StepUntil([&] { return P().playState == psPageWait; });
  P().windowHidden = true;
  P().WheelDown();
  EXPECT_EQ(P().playState, psPageWait);
  P().windowHidden = false;
  P().WheelUp();
  EXPECT_EQ(P().playState, psPageWait) << "the wheel up does nothing outside the History";
  P().WheelDown();
  // The wheel changes the state at once; no step is needed in between.
  EXPECT_EQ(P().playState, psRunScript);
}

TEST_F(TypingWaitsTest, AClickOnALinkWordGoesToItsHandlerOnlyWhenOneIsBound) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({'[', '2', '0', ']', kA, kI})).EndMessage().Wait(0);
  Start(code);
  P().SetTextSpeed(0);
  StepUntil([&] { return P().pageCursorShown; });
  ASSERT_EQ(P().linkList.size(), 1u);
  // A plain pointer into linkList, which owns the link, so it is valid only while that entry
  // exists.
  P().hoveredLink = P().linkList[0].get();  // the hit test is the buttons' work
  P().MouseDown(0, 0, 1, 1);
  P().Step(true);
  // Without a handler the click on a link is swallowed: it does not end the page wait as a click
  // elsewhere would.
  EXPECT_EQ(P().playState, psPageWait) << "no handler: the click does nothing";
  struct Hook {
    std::string word;
    void Click(const std::string& w) { word = w; }
  } hook;
  P().OnLinkClick = TScnHook<void(const std::string&)>::Bind<&Hook::Click>(&hook);
  // Set away from the top so that the 0 checked below must come from the step that handles the
  // click.
  Window()->Line = 2;
  P().MouseDown(0, 0, 1, 1);
  P().Step(true);
  // The handler receives the bare word, without the brackets and digits of the mark.
  EXPECT_EQ(hook.word, Sjis({kA, kI}));
  EXPECT_EQ(Window()->Line, 0);
}

}  // namespace
