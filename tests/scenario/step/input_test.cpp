// Input: presses and moves stored until the next Step, the fixed order in which a click
// is handled, keys, and skip mode switched by Ctrl and the right button.
#include <gtest/gtest.h>

#include "tests/scenario/scnplay_fixture.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCtrl = 17;

struct Answers {
  std::vector<std::string> texts;
  int Wait(const std::string& text) {
    texts.push_back(text);
    return 0;
  }
};

class InputTest : public ScnPlayTest {
 protected:
  // A script that sets flag 1 when it runs on; the player waits for a click before it.
  void StartInClickWait() {
    ScnAssembler a;
    a.Flag('+', 1).End();
    AddScript("A", a);
    OpenScenarios();
    P().StartScenario("A");
    ASSERT_TRUE(P().running);
    P().playState = psClickWait;
    P().OnScriptEnd = TScnHook<void(int)>::Bind<&Counter<int>::Hit>(&scriptEnds_);
  }
  void Click(int button) {
    P().MouseDown(button, 0, 10, 20);
    P().Step(true);
    P().MouseUp(button, 0, 10, 20);
  }
  bool RanOn() { return P().sysData.flagBytes[1] == 1; }

  Counter<int> scriptEnds_;
};

TEST_F(InputTest, APressIsHandledAtTheNextStep) {
  StartInClickWait();
  P().MouseDown(kLeft, 7, 30, 40);
  EXPECT_EQ(P().playState, psClickWait);  // only stored
  EXPECT_EQ(P().mouseX, 30);
  EXPECT_EQ(P().mouseY, 40);
  EXPECT_EQ(P().clickShift, 7u);
  P().Step(true);
  EXPECT_FALSE(P().clickPending);
  EXPECT_TRUE(RanOn());  // the wait ended and the script ran in the same pass
}

// A tap, or a fast click, is pressed and released between two Steps: it still counts, once,
// and two of them before one Step are one click.
TEST_F(InputTest, AClickReleasedBeforeTheNextStepCountsOnce) {
  ScnAssembler a;
  a.Wait(0).Flag('+', 1).Wait(0).Flag('+', 2).Wait(0).Flag('+', 3).End();
  AddScript("A", a);
  OpenScenarios();
  P().StartScenario("A");
  P().Step(true);
  ASSERT_EQ(P().playState, psIdle);
  struct Case {
    int clicks;
    int flag;  // set by this round, the next one not
  };
  for (const Case& c : {Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.clicks);
    for (int i = 0; i < c.clicks; ++i) {
      P().MouseDown(kLeft, 0, 10, 20);
      P().MouseUp(kLeft, 0, 10, 20);
    }
    P().Step(true);
    P().Step(true);
    EXPECT_EQ(P().sysData.flagBytes[c.flag], 1);
    EXPECT_EQ(P().sysData.flagBytes[c.flag + 1], 0);
    EXPECT_EQ(P().playState, psIdle);
  }
}

TEST_F(InputTest, ThePressAfterALoadIsSwallowed) {
  StartInClickWait();
  P().ignoreNextClick = true;
  Click(kLeft);
  EXPECT_FALSE(P().ignoreNextClick);
  EXPECT_FALSE(RanOn());
  Click(kLeft);
  EXPECT_TRUE(RanOn());
}

TEST_F(InputTest, AClickWhilePausedIsDroppedAndNotTakenAfterTheResume) {
  StartInClickWait();
  P().SetPaused(true);
  P().MouseDown(kLeft, 0, 1, 1);
  P().Step(true);
  P().SetPaused(false);
  P().Step(true);
  EXPECT_FALSE(RanOn());
  EXPECT_EQ(P().playState, psClickWait);
}

TEST_F(InputTest, InTheHostWaitOnlyARightClickAnswersAndResumes) {
  StartInClickWait();
  Answers answers;
  P().OnHostWait = TScnHook<int(const std::string&)>::Bind<&Answers::Wait>(&answers);
  P().playState = psHostWait;
  box_.MoviePlaying = true;
  Click(kLeft);
  EXPECT_EQ(P().playState, psHostWait);
  EXPECT_TRUE(answers.texts.empty());
  box_.MoviePlaying = false;
  Click(kRight);
  EXPECT_EQ(answers.texts, (std::vector<std::string>{"0"}));
  EXPECT_TRUE(RanOn());  // the script went on in the same pass
}

TEST_F(InputTest, ARightClickWhileSkippingStopsSkippingAndDoesNothingElse) {
  StartInClickWait();
  P().SetSkip(true);
  ASSERT_TRUE(P().skipMode);
  P().playState = psChoiceWait;  // a state that skipping leaves alone
  Click(kRight);
  EXPECT_FALSE(P().skipMode);
  EXPECT_EQ(P().playState, psChoiceWait);
}

TEST_F(InputTest, ARightClickCancelsReadOnlySkipOfTheFirstStyle) {
  StartInClickWait();
  Counter<int> cancels;
  P().OnReadSkipCancel = TScnHook<void(int)>::Bind<&Counter<int>::Hit>(&cancels);
  P().readSkipStyle = 0;
  P().readOnlySkip = true;
  P().SetSkip(true);
  Click(kRight);
  EXPECT_FALSE(P().readOnlySkip);
  EXPECT_EQ(cancels.count, 1);
  EXPECT_TRUE(P().skipMode);  // one right click, one thing undone
}

TEST_F(InputTest, KeysInTheWaitsAndTheChoice) {
  struct Case {
    const char* name;
    int key;
    TScnPlayState state;
    bool advances;
  };
  for (const Case& c : {Case{"Enter", 13, psClickWait, true}, Case{"Space", 32, psPageWait, true},
                        Case{"Space in the choice", 32, psChoiceWait, false},
                        Case{"Down outside the choice", 40, psClickWait, false},
                        Case{"keypad 0 outside the choice", 96, psClickWait, false},
                        Case{"another key", 65, psClickWait, false}}) {
    SCOPED_TRACE(c.name);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    StartInClickWait();
    P().playState = c.state;
    P().KeyDown(c.key, 0);
    EXPECT_EQ(P().playState == psRunScript, c.advances);
  }
}

TEST_F(InputTest, CtrlSkipsAndAdvancesEvenWhereItMayNotSkip) {
  for (bool unread_with_read_only : {false, true}) {
    SCOPED_TRACE(unread_with_read_only);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    StartInClickWait();
    P().readSkipStyle = 1;
    P().readOnlySkip = unread_with_read_only;
    P().textRead = false;
    P().KeyDown(kCtrl, 0);
    EXPECT_EQ(P().skipMode, !unread_with_read_only);
    EXPECT_EQ(P().playState, psRunScript);
    P().KeyUp(kCtrl, 0);
    EXPECT_FALSE(P().skipMode);
  }
}

TEST_F(InputTest, KeysDoNothingOnTheHistoryScreenWhilePausedOrWithTheWindowHidden) {
  StartInClickWait();
  P().backlogMode = true;
  P().KeyDown(13, 0);
  P().KeyDown(kCtrl, 0);
  EXPECT_EQ(P().playState, psClickWait);
  EXPECT_FALSE(P().skipMode);
  P().backlogMode = false;

  // A screen over the game passes on the keys it does not use.
  P().SetPaused(true);
  P().KeyDown(13, 0);
  P().KeyDown(kCtrl, 0);
  EXPECT_EQ(P().playState, psClickWait);
  EXPECT_FALSE(P().skipMode);
  // Releasing Ctrl still ends skipping.
  P().SetPaused(false);
  P().KeyDown(kCtrl, 0);
  P().playState = psClickWait;
  P().SetPaused(true);
  P().KeyUp(kCtrl, 0);
  EXPECT_FALSE(P().skipMode);
  P().SetPaused(false);

  P().windowHidden = true;
  P().KeyDown(13, 0);
  P().KeyDown(kCtrl, 0);
  EXPECT_EQ(P().playState, psClickWait);
  EXPECT_FALSE(P().skipMode);
}

TEST_F(InputTest, SkipChangesTellTheHostOnlyWhileTheMainWindowIsUp) {
  StartInClickWait();
  Counter<TScnPlay*> changes;
  P().OnMainWindowChanged = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&changes);
  P().StartSkip();
  P().StopSkip();
  EXPECT_EQ(changes.count, 0);
  P().windowShown = true;
  P().scnState.windowCount = 1;
  P().scnState.windows[0].layoutId = 0;
  P().currentWindow = &P().scnState.windows[0];
  P().StartSkip();
  EXPECT_TRUE(P().skipMode);
  EXPECT_GE(changes.count, 1);
  const int after_start = changes.count;
  P().StopSkip();
  EXPECT_GT(changes.count, after_start);
  EXPECT_FALSE(P().skipMode);
}

TEST_F(InputTest, InputWhileNotRunningIsDropped) {
  StartInClickWait();
  P().running = false;
  P().MouseDown(kLeft, 0, 1, 1);
  P().MouseMove(0, 5, 5);
  P().KeyDown(kCtrl, 0);
  P().Step(true);
  EXPECT_FALSE(P().clickPending);
  EXPECT_FALSE(P().hoverPending);
  EXPECT_FALSE(P().skipMode);
  EXPECT_EQ(P().playState, psClickWait);
}

}  // namespace
