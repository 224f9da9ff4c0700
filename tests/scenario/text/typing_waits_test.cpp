// Typing at the reader's speed and the waits for the reader, driven frame by frame through
// the frame step: the cadence per speed, the step's character limit, the click and page
// waits in auto mode with and without a voice playing, and "/n" before the end of a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/anim/soanm.h"
#include "graphics/text/txtlayout.h"
#include "tests/scenario/text/text_window_fixture.h"
#include "tests/support/voice_pack_writer.h"

namespace {

using namespace texttest;
using testkit::ScnAssembler;

class TypingWaitsTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeLayouts();
    AddCursorSet();
  }
  tagTXTLAYOUT* Window() { return box_.GetLayout(0); }
};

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
      for (int i = 0; i < 30; ++i) P().Step(true);
      EXPECT_EQ(P().playState, psClickWait);
      sound_.voicePlaying = false;
      P().Step(true);
      EXPECT_NE(P().playState, psClickWait) << "the countdown ran out while the voice played";
    } else {
      EXPECT_EQ(StepUntil([&] { return P().playState != psClickWait; }), 8);
    }
    EXPECT_FALSE(P().clickCursorShown);
  }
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
    EXPECT_EQ(P().pageCursor->X, box_.ColumnX(Window(), 25));
    EXPECT_EQ(P().pageCursor->Y, box_.LineY(Window(), 2));
    if (voice) {
      for (int i = 0; i < 40; ++i) {
        Window()->Line = 2;
        P().Step(true);
        ASSERT_EQ(Window()->Line, 0) << "the next page starts at the top";
      }
      EXPECT_EQ(P().playState, psPageWait);
      sound_.voicePlaying = false;
      P().Step(true);
      EXPECT_NE(P().playState, psPageWait);
    } else {
      EXPECT_EQ(StepUntil([&] { return P().playState != psPageWait; }), 10);
    }
    EXPECT_FALSE(P().pageCursorShown);
    EXPECT_EQ(P().currentWindow->textCount, 0) << "the page was emptied";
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
    page_wait = page_wait || P().playState == psPageWait;
  }
  EXPECT_FALSE(page_wait);
  EXPECT_EQ(P().playState, psIdle) << "the wait record after the message was reached";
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
  StepUntil([&] { return P().pageCursorShown; });
  EXPECT_EQ(P().playState, psPageWait);
  EXPECT_EQ(waits, 2) << "the mark and the cursor's first frame";
  EXPECT_EQ(P().currentWindow->flags & 2u, 2u);
  P().MouseDown(0, 0, 10, 10);
  P().Step(true);
  EXPECT_FALSE(P().pageCursorShown);
  EXPECT_EQ(P().currentWindow->textCount, 1) << "the script went on in the same frame";
  P().Step(true);
  EXPECT_EQ(Window()->Column, 2) << "the new page's text was typed";
}

}  // namespace
