// The sub-commands of op '.': which run on in the same pass and which end it, the states
// they enter, timers, hooks, and hiding the windows.
#include <gtest/gtest.h>

#include <functional>

#include "platform/clock.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/le_write.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

// Packs sub-command arguments as 16-bit values, low byte first. The cast keeps the bits of
// negative numbers, so -7 becomes the bytes F9 FF.
std::string I16s(std::initializer_list<int16_t> values) {
  std::string out;
  for (int16_t v : values) testkit::AppendLe16(out, static_cast<uint16_t>(v));
  return out;
}

// One log for the hooks lets a case state exactly which of them were called and in which order; a
// call that was not expected fails the comparison too.
struct Hooks {
  std::vector<std::string> log;
  int hostWaitAnswer = 0;
  void MenuShow(bool on) { log.push_back(on ? "menu shown" : "menu hidden"); }
  void Option(int) { log.push_back("option"); }
  void Value(int32_t v) { log.push_back("value " + std::to_string(v)); }
  void WaitStart(TScnPlay*) { log.push_back("wait start"); }
  void WaitEnd(TScnPlay*) { log.push_back("wait end"); }
  int HostWait(const std::string& text) {
    log.push_back("host wait " + text);
    return hostWaitAnswer;
  }
};

class SystemCommandTest : public ScnPlayTest {
 protected:
  // The sub-command, then flag 1; one RunScript.
  bool RunOne(uint8_t sub, const std::string& args) {
    // A new player and an empty script archive keep one case from seeing the flags, states or
    // scripts of the case before.
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    ScnAssembler a;
    // Flag 1 is the probe: it is set in this pass if the sub-command runs on, and stays 0 if the
    // sub-command ends the pass.
    a.System(sub, args).Flag('+', 1).End();
    AddScript("A", a);
    OpenScenarios();
    P().StartScenario("A");
    // This also puts hostWaitAnswer back to 0, so a test that needs another answer cannot set it
    // before RunOne and must start the script itself.
    hooks_ = Hooks();
    P().OnWindowMenuShow = TScnHook<void(bool)>::Bind<&Hooks::MenuShow>(&hooks_);
    P().OnHostOption = TScnHook<void(int)>::Bind<&Hooks::Option>(&hooks_);
    P().OnMenuValue = TScnHook<void(int32_t)>::Bind<&Hooks::Value>(&hooks_);
    P().OnWaitStart = TScnHook<void(TScnPlay*)>::Bind<&Hooks::WaitStart>(&hooks_);
    P().OnWaitEnd = TScnHook<void(TScnPlay*)>::Bind<&Hooks::WaitEnd>(&hooks_);
    P().OnHostWait = TScnHook<int(const std::string&)>::Bind<&Hooks::HostWait>(&hooks_);
    return P().RunScript();
  }

  Hooks hooks_;
};

TEST_F(SystemCommandTest, EachSubCommandRunsOnOrEndsThePassAndSetsItsState) {
  struct Case {
    uint8_t sub;
    std::string args;
    bool runsOn;
    TScnPlayState state;  // after a sub-command that ends the pass
    std::vector<std::string> hooks;
    std::function<void(TScnPlay&)> check;
  };
  // The last two rows, 7 and 200, change no state and call no hook, yet they end the pass like
  // most of the others. '.28' needs an explicit one-byte string, since "" would pass no name at
  // all instead of an empty one.
  const std::vector<Case> cases = {
      {5,
       "",
       false,
       psChoiceWait,
       {"wait end"},
       [](TScnPlay& p) {
         EXPECT_FALSE(p.noTransition);
         EXPECT_TRUE(p.dirty);
       }},
      {6, "", false, psEnded, {}, nullptr},
      {9, "", false, psRunScript, {"menu hidden"}, nullptr},
      {10, "", false, psRunScript, {"menu shown"}, nullptr},
      {11, "", false, psRunScript, {"option"}, [](TScnPlay& p) { EXPECT_FALSE(p.hostOption); }},
      {12, "", false, psRunScript, {"option"}, [](TScnPlay& p) { EXPECT_TRUE(p.hostOption); }},
      {13, "", true, psRunScript, {}, [](TScnPlay& p) { EXPECT_TRUE(p.noTransition); }},
      {14, "", false, psRunScript, {}, [](TScnPlay& p) { EXPECT_FALSE(p.noTransition); }},
      {21, "", false, psRunScript, {"value 0"}, nullptr},
      {24, "", true, psRunScript, {}, [](TScnPlay& p) { EXPECT_TRUE(p.redrawAfterTransition); }},
      {26, "\x01", true, psRunScript, {}, [](TScnPlay& p) { EXPECT_TRUE(p.disableUnseenItems); }},
      {28, std::string(1, '\0'), false, psRunScript, {}, nullptr},  // an empty name ends it
      {29,
       I16s({-7}),
       true,
       psRunScript,
       {"value -7"},
       [](TScnPlay& p) { EXPECT_EQ(p.menuValue, -7); }},
      {30, "\x02", true, psRunScript, {}, [](TScnPlay& p) { EXPECT_TRUE(p.disableUnreadItems); }},
      {34, testkit::Cstr("Movie"), false, psHostWait, {"host wait Movie"}, nullptr},
      {36, "", false, psRunScript, {}, nullptr},
      {37, "", false, psRunScript, {}, nullptr},
      {40, "", false, psCornerCursorWait, {}, nullptr},
      {42,
       I16s({-100, 20, -3, 4}),
       false,
       psLayerScroll,
       {},
       [](TScnPlay& p) {
         // The four signed values are kept in script order, with negative ones intact.
         EXPECT_EQ(p.scrollStep, (std::array<int32_t, 4>{-100, 20, -3, 4}));
         // The state in which the scroll began is remembered beside psLayerScroll.
         EXPECT_EQ(p.savedState, psRunScript);
       }},
      {43,
       "",
       false,
       psAnimationWait,
       {"wait start"},
       [](TScnPlay& p) { EXPECT_FALSE(p.redrawAfterTransition); }},
      {7, "", false, psRunScript, {}, nullptr},
      {200, "", false, psRunScript, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sub));
    const bool again = RunOne(c.sub, c.args);
    EXPECT_EQ(P().sysData.flagBytes[1] == 1, c.runsOn);
    if (!c.runsOn) {
      EXPECT_TRUE(again);  // the pass ends and Step looks again at once
      // pc ends three bytes plus the arguments into the script: 3 for '.5', which has none, and 11
      // for '.42' with its four 16-bit values. The next pass thus resumes behind the sub-command
      // and does not repeat it.
      EXPECT_EQ(P().pc, 2u + static_cast<uint32_t>(c.args.size() + 1));
    }
    if (!c.runsOn) {  // else the script ran on to its end
      EXPECT_EQ(P().playState, c.state);
    }
    EXPECT_EQ(hooks_.log, c.hooks);
    if (c.check) c.check(P());
  }
}

TEST_F(SystemCommandTest, HostWaitOnlyWhenTheHostAnswersZero) {
  // The default answer 0 would enter psHostWait, as the '.34' row of the table above shows; with 1
  // the script keeps its running state.
  hooks_.hostWaitAnswer = 1;
  ScnAssembler a;
  a.System(34, testkit::Cstr("X")).End();
  AddScript("A", a);
  OpenScenarios();
  P().StartScenario("A");
  P().OnHostWait = TScnHook<int(const std::string&)>::Bind<&Hooks::HostWait>(&hooks_);
  P().RunScript();
  EXPECT_EQ(P().playState, psRunScript);
}

TEST_F(SystemCommandTest, StopEndsTheScriptAndReturnGoesBackToTheCaller) {
  Counter<int> ends;
  // '.0' stops the script outright, so the flag behind it is not set.
  RunOne(0, "");
  EXPECT_FALSE(P().running);
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_EQ(P().sysData.flagBytes[1], 0);

  player_ = std::make_unique<TScnPlay>(box_, &sound_);
  scenarios_ = testkit::ArcgWriter();
  ScnAssembler a, b;
  a.Call("@B").Mark("back").Flag('+', 1).End();
  // With a caller, '.6' returns instead of ending the script. Flag 2 would show that B had wrongly
  // run on past it.
  b.System(6).Flag('+', 2).End();
  AddScript("A", a);
  AddScript("B", b);
  OpenScenarios();
  P().StartScenario("A");
  // A single pass makes the call, enters B and comes back. It ends at the return, so pc rests on
  // "back" and flag 1 is still to be run.
  EXPECT_TRUE(P().RunScript());
  EXPECT_EQ(P().currentFile, "A");
  EXPECT_EQ(P().pc, a.Offset("back"));
  EXPECT_EQ(P().sysData.flagBytes[2], 0);
}

TEST_F(SystemCommandTest, ReturnWhenUnreadItemsAreDisabledOnlyWithACaller) {
  ScnAssembler a, b;
  a.Call("@B").Mark("back").End();
  // The first '.36' comes before '.30' has turned the setting on, so it merely ends the pass at
  // "on". The second finds both the setting and a caller, and returns to A.
  b.System(36).Mark("on").System(30, "\x01").System(36).End();
  AddScript("A", a);
  AddScript("B", b);
  OpenScenarios();
  P().StartScenario("A");
  EXPECT_TRUE(P().RunScript());  // into B; the first '.36' does nothing
  EXPECT_EQ(P().currentFile, "B");
  EXPECT_EQ(P().pc, b.Offset("on"));
  EXPECT_TRUE(P().RunScript());
  EXPECT_EQ(P().currentFile, "A");
  EXPECT_EQ(P().pc, a.Offset("back"));
}

TEST_F(SystemCommandTest, TheStoredValueIsOneToSixtyFourElseEight) {
  // 1 and 64 are the ends of the accepted range, and 0 and 65 lie just outside it. The negative
  // value checks that it also falls back to 8.
  for (auto [given, stored] : {std::pair{0, 8}, {65, 8}, {64, 64}, {1, 1}, {-5, 8}}) {
    RunOne(39, I16s({static_cast<int16_t>(given)}));
    EXPECT_EQ(P().storedValue39, stored) << given;
  }
}

TEST_F(SystemCommandTest, TimerWaitsFromTheStartTime) {
  platform::FakeClock clock;
  // The clock is set for the whole program but lives in this function, so it must be unset before
  // the function returns. An ASSERT in the loop could leave early and skip that.
  platform::SetClock(&clock);
  struct Case {
    uint32_t wait;
    uint32_t elapsed;  // between '.16' and '.17'
    bool waits;
  };
  // Waiting exactly to the time now enters the wait and leaves it in the pass after.
  for (const Case& c : {Case{500, 100, true}, Case{500, 500, false}, Case{500, 501, false},
                        Case{1000000, 0, true}, Case{1000001, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.wait << " after " << c.elapsed);
    // The counter is 256 ms short of its wrap, so a 500 ms wait ends at 244, a smaller number than
    // the start. Comparing the two times directly would end the wait at once.
    clock.Set(0xFFFFFF00u);  // the millisecond counter wraps during the wait
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    std::string ms;
    testkit::AppendLe32(ms, c.wait);
    ScnAssembler a;
    // The one-frame wait splits '.16' from '.17', which gives the test a point between two Steps
    // at which to advance the clock.
    a.System(16).Wait(1).System(17, ms).Flag('+', 1).End();
    AddScript("A", a);
    OpenScenarios();
    P().StartScenario("A");
    const uint32_t start = clock.NowMs();
    P().Step(true);  // '.16', then a frame's wait
    EXPECT_EQ(P().timerStart, start);
    P().Step(true);
    clock.Advance(c.elapsed);
    P().Step(true);  // '.17'
    EXPECT_EQ(P().timerEnd, start + c.wait);
    EXPECT_EQ(P().playState == psTimerWait, c.waits);
    if (c.waits) {
      // One millisecond before the end the wait must hold, and at the end itself it must be over.
      clock.Set(start + c.wait - 1);
      P().Step(true);
      EXPECT_EQ(P().playState, psTimerWait);
      clock.Set(start + c.wait);
      P().Step(true);
      EXPECT_EQ(P().playState, psRunScript);
    }
    // Leaving the wait and running on take separate Steps, so the flag needs this last one.
    P().Step(true);
    EXPECT_EQ(P().sysData.flagBytes[1], 1);
  }
  platform::SetClock(nullptr);
}

TEST_F(SystemCommandTest, HidingAllWindowsClearsTheRecordsInUse) {
  ScnAssembler a;
  a.System(44).End();
  AddScript("A", a);
  OpenScenarios();
  P().StartScenario("A");
  P().windowShown = true;
  P().scnState.windowCount = 2;
  // The whole array is filled, including records beyond windowCount, so that the check can tell
  // cleared records from untouched ones.
  for (tagWINDOWREC& w : P().scnState.windows) {
    w.flags = 3;
    w.faceName[0] = 'F';
  }
  P().RunScript();
  EXPECT_FALSE(P().windowShown);
  EXPECT_TRUE(P().dirty);
  // The third record lies just past windowCount and must keep its values. In the two records in
  // use, flags go from 3 to 2: the lowest bit is cleared and the other stays.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(P().scnState.windows[i].flags, i < 2 ? 2u : 3u);
    EXPECT_EQ(P().scnState.windows[i].faceName[0], i < 2 ? '\0' : 'F');
  }
}

}  // namespace
