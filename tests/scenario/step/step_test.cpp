// The frame step: passes within a frame and their three outcomes, the play-state table,
// the countdown, idle, ended, host and timer waits, and how a wait is left.
#include <gtest/gtest.h>

#include "graphics/text/txtlayout.h"
#include "platform/clock.h"
#include "tests/scenario/scnplay_fixture.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

// The host: records its commands and answers each as told, and may pause the player, stop
// it or hide its window from inside the hook, as the host's handlers do.
struct Host {
  TScnPlay* player = nullptr;
  int answer = 0;
  std::string pauseOn, stopOn, hideOn;
  std::vector<std::string> commands;
  int Command(const std::string& text) {
    commands.push_back(text);
    if (text == pauseOn) player->SetPaused(true);
    if (text == stopOn) player->running = false;
    if (text == hideOn) player->windowHidden = true;
    return answer;
  }
};

class StepTest : public ScnPlayTest {
 protected:
  void Start(const ScnAssembler& code) {
    AddScript("A", code);
    OpenScenarios();
    P().StartScenario("A");
    ASSERT_TRUE(P().running);
    host_.player = &P();
    P().OnHostCommand = TScnHook<int(const std::string&)>::Bind<&Host::Command>(&host_);
    P().OnPresent = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&presents_);
    P().OnWaitEnd = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&waitEnds_);
    P().OnScriptEnd = TScnHook<void(int)>::Bind<&Counter<int>::Hit>(&scriptEnds_);
  }
  void StartEmpty() {
    ScnAssembler a;
    a.End();
    Start(a);
  }
  uint8_t FlagAt(int i) { return P().sysData.flagBytes[i]; }
  // A new player, archive and host for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
    scenarios_ = testkit::ArcgWriter();
    host_ = Host();
    presents_ = {};
    waitEnds_ = {};
    scriptEnds_ = {};
  }

  Host host_;
  Counter<TScnPlay*> presents_;
  Counter<TScnPlay*> waitEnds_;
  Counter<int> scriptEnds_;
};

// Each record that ends the script's work either ends the frame or asks for another pass
// at once; the flags show how far one Step got.
TEST_F(StepTest, AFrameRunsPassesUntilARecordEndsItsWork) {
  struct Case {
    const char* name;
    ScnAssembler code;
    int flagsSet;  // flags 1..flagsSet set by the first Step, the next one not
    TScnPlayState state;
  };
  std::vector<Case> cases;
  {  // continue: flags and labels run on; the wait ends the frame
    ScnAssembler a;
    a.Flag('+', 1).Label("x").Flag('+', 2).Wait(5).Flag('+', 3).End();
    cases.push_back({"wait", a, 2, psCountdown});
  }
  {  // end with another pass: a host command answered 0, then music ends the frame
    ScnAssembler a;
    a.Flag('+', 1).HostCommand("A").Flag('+', 2).HostCommand("B").Flag('+', 3).Bgm('0', 1);
    a.Flag('+', 4).End();
    cases.push_back({"host commands", a, 3, psRunScript});
  }
  {  // a voice record asks for another pass too
    ScnAssembler a;
    a.Flag('+', 1).Voice(std::string(20, '\0')).Flag('+', 2).Se(0, 0, "").Flag('+', 3).End();
    cases.push_back({"voice", a, 2, psRunScript});
  }
  {  // the end record ends the frame; the ended state is met at the next Step
    ScnAssembler a;
    a.Flag('+', 1).End().Flag('+', 2);
    cases.push_back({"end", a, 1, psEnded});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Start(c.code);
    EXPECT_FALSE(P().Step(true));
    for (int i = 1; i <= c.flagsSet; ++i) EXPECT_EQ(FlagAt(i), 1) << i;
    EXPECT_EQ(FlagAt(c.flagsSet + 1), 0);
    EXPECT_EQ(P().playState, c.state);
  }
}

TEST_F(StepTest, EveryPassLooksAgainAtPausedRunningAndTheHiddenWindow) {
  ScnAssembler a;
  a.HostCommand("A").Flag('+', 1).End();
  struct Case {
    const char* name;
    std::string Host::*field;
    bool result;
  };
  for (const Case& c :
       {Case{"paused", &Host::pauseOn, false}, Case{"stopped", &Host::stopOn, false},
        Case{"hidden", &Host::hideOn, true}}) {
    SCOPED_TRACE(c.name);
    Fresh();
    Start(a);
    host_.*c.field = "A";
    P().dirty = true;
    EXPECT_EQ(P().Step(true), c.result);
    EXPECT_EQ(host_.commands.size(), 1u);
    EXPECT_EQ(FlagAt(1), 0);  // the second pass did not run the script
    EXPECT_EQ(presents_.count, 1);
    EXPECT_FALSE(P().dirty);
  }
}

TEST_F(StepTest, TheEndedStatePausesAndTellsTheHostOnce) {
  StartEmpty();
  P().Step(true);
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_EQ(scriptEnds_.count, 0);
  P().Step(true);
  EXPECT_TRUE(P().paused);
  EXPECT_EQ(scriptEnds_.count, 1);
  P().Step(true);
  EXPECT_EQ(scriptEnds_.count, 1);
}

// 'C' n moves one step toward 0 at every Step; at 0 the script goes on, in the next frame.
TEST_F(StepTest, ACountdownWaitsItsFramesInEitherSign) {
  for (int16_t frames : {1, 3, -3}) {
    SCOPED_TRACE(frames);
    Fresh();
    ScnAssembler a;
    a.Wait(frames).Flag('+', 1).End();
    Start(a);
    P().Step(true);
    ASSERT_EQ(P().playState, psCountdown);
    const int waits = frames < 0 ? -frames : frames;
    for (int i = 1; i < waits; ++i) P().Step(true);
    EXPECT_EQ(P().playState, psCountdown);
    P().Step(true);  // the countdown reaches 0
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(waitEnds_.count, 1);
    EXPECT_EQ(FlagAt(1), 0);
    P().Step(true);
    EXPECT_EQ(FlagAt(1), 1);
  }
}

TEST_F(StepTest, AdvanceCutsACountdownToTwoFrames) {
  ScnAssembler a;
  a.Wait(10).End();
  Start(a);
  P().Step(true);
  P().Advance();
  EXPECT_EQ(P().countdown, 2);
  P().countdown = 1;
  P().Advance();
  EXPECT_EQ(P().countdown, 1);
  EXPECT_EQ(P().playState, psCountdown);
}

TEST_F(StepTest, TheIdleStateWaitsForTheReaderOrGoesOnInAutoModeOnceTheVoiceEnds) {
  ScnAssembler a;
  a.Wait(0).Flag('+', 1).End();
  Start(a);
  P().Step(true);
  ASSERT_EQ(P().playState, psIdle);
  P().Step(true);
  EXPECT_EQ(P().playState, psIdle);  // waits for a click

  P().SetAutoMode(true);
  sound_.voicePlaying = true;
  P().Step(true);
  EXPECT_EQ(P().playState, psIdle);
  sound_.voicePlaying = false;
  P().Step(true);
  EXPECT_EQ(P().playState, psCountdown);
  EXPECT_EQ(P().countdown, 4);
  for (int i = 0; i < 4; ++i) P().Step(true);
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(P().currentSpeed, P().autoTextSpeed);
}

TEST_F(StepTest, SkippingContinuesFromIdleAtOnceAndTypesAtFullSpeed) {
  ScnAssembler a;
  a.Wait(0).Flag('+', 1).Wait(0).End();
  Start(a);
  P().Step(true);
  ASSERT_EQ(P().playState, psIdle);
  P().SetSkip(true);
  P().Step(true);
  EXPECT_FALSE(P().skipThisFrame);  // the continuation clears it for the script
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(FlagAt(1), 0);
  P().Step(true);
  EXPECT_EQ(FlagAt(1), 1);
  EXPECT_TRUE(P().skipThisFrame);
  EXPECT_EQ(P().currentSpeed, 0);
}

TEST_F(StepTest, ReadOnlySkipOfTheFirstStyleSkipsReadTextOnly) {
  ScnAssembler a;
  a.Wait(0).End();
  Start(a);
  P().Step(true);
  P().readSkipStyle = 0;
  P().readOnlySkip = true;
  P().textRead = false;
  P().currentSpeed = 3;
  P().Step(true);
  EXPECT_FALSE(P().skipThisFrame);
  EXPECT_EQ(P().currentSpeed, 3);
  P().textRead = true;
  P().Step(true);
  EXPECT_EQ(P().playState, psRunScript);  // idle continued at once
}

TEST_F(StepTest, TheHostWaitEndsAtTheNextStepUnlessAMoviePlays) {
  ScnAssembler a;
  a.Flag('+', 1).End();
  Start(a);
  P().playState = psHostWait;
  P().dirty = true;
  box_.MoviePlaying = true;
  EXPECT_TRUE(P().Step(true));
  EXPECT_EQ(P().playState, psHostWait);
  box_.MoviePlaying = false;
  EXPECT_TRUE(P().Step(true));
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(presents_.count, 0);  // nothing is presented in the host wait
  EXPECT_EQ(FlagAt(1), 0);
}

TEST_F(StepTest, TheTimerWaitEndsWhenTheClockReachesItsEndAlsoAcrossTheWrap) {
  platform::FakeClock clock;
  platform::SetClock(&clock);
  StartEmpty();
  for (uint32_t end : {1000u, 0x80000010u, 0x00000010u}) {
    SCOPED_TRACE(end);
    clock.Set(end - 0x20);
    P().timerEnd = end;
    P().playState = psTimerWait;
    P().Step(true);
    EXPECT_EQ(P().playState, psTimerWait);
    clock.Set(end - 1);
    P().Step(true);
    EXPECT_EQ(P().playState, psTimerWait);
    clock.Set(end);
    P().Step(true);
    EXPECT_EQ(P().playState, psRunScript);
  }
  platform::SetClock(nullptr);
}

TEST_F(StepTest, StatesWithoutAHandlerAndStrayValuesDoNothing) {
  ScnAssembler a;
  a.Flag('+', 1).End();
  Start(a);
  for (int32_t state : {5, 8, 9, 10, 50, 100, -1, 123456}) {
    P().playState = static_cast<TScnPlayState>(state);
    EXPECT_FALSE(P().Step(true));
    EXPECT_EQ(P().playState, state);
  }
  EXPECT_EQ(FlagAt(1), 0);
}

TEST_F(StepTest, LeavingAPageWaitEmptiesThePageAndTheSpeaker) {
  StartEmpty();
  tagTXTLAYOUT layout;
  layout.Line = 3;
  layout.Column = 12;
  layout.Speaker = "name";
  P().currentLayout = &layout;
  P().scnState.windowCount = 1;
  P().scnState.curWindow = 0;
  P().scnState.windows[0].textCount = 2;
  P().scnState.windows[0].speakerName[0] = 'x';
  P().SetAutoMode(true);
  P().SetAutoTextSpeed(7);
  P().playState = psPageWait;
  P().ContinueAfterWait();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(layout.Line, 0);
  EXPECT_EQ(layout.Column, 0);
  EXPECT_EQ(layout.Speaker, "");
  EXPECT_EQ(P().scnState.windows[0].textCount, 0);
  EXPECT_EQ(P().scnState.windows[0].speakerName[0], '\0');
  EXPECT_EQ(P().currentSpeed, 7);
  EXPECT_EQ(waitEnds_.count, 1);
  P().currentLayout = nullptr;
}

TEST_F(StepTest, LeavingAClickWaitMovesToTheNextLineOnlyWithoutAWindow) {
  StartEmpty();
  tagTXTLAYOUT layout;
  P().currentLayout = &layout;
  for (bool no_window : {false, true}) {
    layout.Line = 2;
    P().noWindowMode = no_window;
    P().playState = psClickWait;
    P().ContinueAfterWait();
    EXPECT_EQ(layout.Line, no_window ? 3 : 0);
  }
  P().currentLayout = nullptr;
}

TEST_F(StepTest, AdvanceEndsAWaitAndGoesBackToTheScript) {
  StartEmpty();
  P().SetTextSpeed(5);
  for (TScnPlayState wait : {psClickWait, psPageWait, psCornerCursorWait, psIdle}) {
    SCOPED_TRACE(wait);
    P().playState = wait;
    P().currentVoice[0] = 9;
    P().currentVoice[16] = 1;
    sound_.calls.clear();
    const int before = waitEnds_.count;
    P().Advance();
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(P().currentSpeed, 5);
    EXPECT_EQ(P().currentVoice[0], 0);
    EXPECT_FALSE(P().HasCurrentVoice());
    EXPECT_EQ(sound_.calls, (std::vector<std::string>{"StopVoice()"}));
    // The wait ends, then the idle state it left to ends too.
    EXPECT_EQ(waitEnds_.count - before, wait == psIdle ? 1 : 2);
  }
}

TEST_F(StepTest, AdvanceWhileTypingShowsTheRestOfThePageAndStaysTyping) {
  StartEmpty();
  P().playState = psTyping;
  P().currentSpeed = 4;
  P().Advance();
  EXPECT_EQ(P().playState, psTyping);
  EXPECT_EQ(P().currentSpeed, 0);
  EXPECT_TRUE(P().skipThisFrame);
  // Typing the page out for a save or the History screen leaves the speed as it was.
  P().currentSpeed = 4;
  P().FinishTyping();
  EXPECT_EQ(P().currentSpeed, 4);
  // Other states are left alone.
  P().playState = psChoiceWait;
  P().currentSpeed = 4;
  P().Advance();
  EXPECT_EQ(P().playState, psChoiceWait);
  EXPECT_EQ(P().currentSpeed, 4);
}

TEST_F(StepTest, MenuEventsGoToTheHostAndMenuSoundsToTheLibrary) {
  StartEmpty();
  P().ForwardMenuFocus(nullptr, 3);
  P().ForwardMenuUnFocus(nullptr, -1);
  P().ForwardMenuClose(nullptr);
  EXPECT_EQ(host_.commands, (std::vector<std::string>{"MenuFocus", "MenuUnFocus", "MenuClose"}));
  sound_.calls.clear();
  for (int code : {0, 1, 2, 3}) P().MenuSoundEvent(nullptr, code);
  EXPECT_EQ(sound_.calls,
            (std::vector<std::string>{"PlayStaticWav(click,50)", "PlayStaticWav(focus,50)"}));
}

}  // namespace
