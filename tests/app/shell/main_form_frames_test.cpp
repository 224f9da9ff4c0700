// The frame loop on the fake clock: the first frame, the 33 ms pacing, the extra steps while
// skipping, the movie mode; presentation; and the switches between full screen and a window
// with the deactivation each switch brings.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/app/shell/main_form_fixture.h"

namespace shelltest {
namespace {

using Event = platform::WindowEvent;
using testkit::GameDataSet;

// Counts the passes through the scenario's loop (its notices); the test may move the clock
// on at the first one, as a slow frame would.
struct LoopPasses {
  platform::FakeClock* clock = nullptr;
  uint32_t first_frame_ms = 0;
  int count = 0;
  void Hit(int16_t) {
    if (count++ == 0 && clock) clock->Advance(first_frame_ms);
  }
};

TEST_F(MainFormTest, TheFirstFrameFinishesStartupAndTheNextOnesStepTheGame) {
  Start();
  EXPECT_FALSE(F().OnIdle());  // suspended until shown: wait for events
  EXPECT_EQ(F().Mode, TMainForm::kModeStartup);

  F().Show();
  EXPECT_TRUE(W().IsShown());
  platform::SetRandomState(7);
  platform::Random31();
  const uint64_t after_one_draw = platform::RandomState();
  platform::SetRandomState(7);
  const uint32_t start = clock_.NowMs();
  EXPECT_TRUE(F().OnIdle());
  // Start-up's end only: the title shows, and the scenario is not stepped.
  EXPECT_EQ(F().Mode, TMainForm::kModeTitle);
  EXPECT_TRUE(F().HasScreenObject());
  EXPECT_FALSE(P().running);
  EXPECT_FALSE(P().OnScriptEnd.Bound());
  EXPECT_EQ(platform::RandomState(), after_one_draw);
  EXPECT_EQ(clock_.NowMs() - start, TMainForm::kFrameMs);  // the rest of the frame slept
  EXPECT_EQ(W().screen().PixelAt(400, 300), 0u);

  // The title's new game starts the scenario; the next frame steps it.
  F().NewGame();
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(F().HasScreenObject());
  EXPECT_TRUE(P().running);
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(P().OnScriptEnd.Bound());

  // The second frame runs the scenario: the red scene reaches the window.
  EXPECT_TRUE(F().OnIdle());
  EXPECT_EQ(P().playState, psCountdown);
  EXPECT_EQ(W().screen().PixelAt(GameDataSet::kSceneX + 10, GameDataSet::kSceneY + 10),
            GameDataSet::kRed);
  EXPECT_EQ(W().screen().PixelAt(GameDataSet::kSceneX - 1, GameDataSet::kSceneY), 0u);
  EXPECT_FALSE(F().InFrame);

  // A click ends the scene's wait: two frames later the next one shows. (The player drops a
  // press that is released before its next step has seen it.)
  F().OnMouseDown(platform::MouseButton::kLeft, platform::shift::kLeft, 400, 300);
  F().OnIdle();
  F().OnMouseUp(platform::MouseButton::kLeft, 0, 400, 300);
  for (int frame = 0; frame < 3; ++frame) F().OnIdle();
  EXPECT_EQ(W().screen().PixelAt(GameDataSet::kSceneX + 10, GameDataSet::kSceneY + 10),
            GameDataSet::kGreen);
}

TEST_F(MainFormTest, SkippingFillsTheRestOfTheFrameWithExtraSteps) {
  // A loop into a wait of no length: while skipping, each step either runs the loop (one
  // notice) or leaves the wait.
  data_.scenario = testkit::ScnAssembler().Label("top").Notify(1).Wait(0).Jump("top").Code();
  struct Case {
    uint32_t frame_ms;    // how long the frame's own step takes
    int passes;           // passes through the loop during the frame
    uint32_t elapsed_ms;  // the frame's time on the clock
  };
  // 33 ms with 1 ms steps: 32 extra steps after the frame's own; a 5 ms frame leaves room
  // for 27; a frame that overran its 33 ms gets none and no sleep.
  for (const Case c : {Case{0, 17, 32}, Case{5, 14, 32}, Case{40, 1, 40}}) {
    SCOPED_TRACE(c.frame_ms);
    form_.reset();
    StartGame();
    LoopPasses passes{&clock_, c.frame_ms, 0};
    P().OnScriptNotify = TScnHook<void(int16_t)>::Bind<&LoopPasses::Hit>(&passes);
    P().SetSkip(true);
    const uint32_t start = clock_.NowMs();
    EXPECT_TRUE(F().OnIdle());
    EXPECT_EQ(passes.count, c.passes);
    EXPECT_EQ(clock_.NowMs() - start, c.elapsed_ms);
  }

  // Not skipping: the player waits, and the rest of the frame is slept.
  P().SetSkip(false);
  LoopPasses passes;
  P().OnScriptNotify = TScnHook<void(int16_t)>::Bind<&LoopPasses::Hit>(&passes);
  const uint32_t start = clock_.NowMs();
  EXPECT_TRUE(F().OnIdle());
  EXPECT_EQ(passes.count, 0);
  EXPECT_EQ(clock_.NowMs() - start, TMainForm::kFrameMs);
}

TEST_F(MainFormTest, TheClocksWrapRunsTheFrameWithoutSleeping) {
  StartGame();
  clock_.Set(0xFFFFFFF0u);
  EXPECT_TRUE(F().OnIdle());
  EXPECT_EQ(clock_.NowMs(), 0xFFFFFFF0u);  // the deadline wrapped below now: no sleep
}

TEST_F(MainFormTest, AMovieHoldsTheScenarioAndItsEndReturnsToTheGame) {
  StartGame();
  F().OnIdle();
  const int16_t countdown = static_cast<int16_t>(P().countdown);
  ASSERT_TRUE(F().StartMovie(install() / "MOV_VRL_OP_150.mpg"));
  F().PanelReturnMode = F().Mode;
  F().Mode = TMainForm::kModeMovie;
  P().SetPaused(true);
  F().OnIdle();
  F().OnIdle();
  EXPECT_EQ(P().countdown, countdown);  // not stepped while the movie plays
  EXPECT_EQ(F().Mode, TMainForm::kModeMovie);

  movie_.EndMovie();
  F().OnIdle();
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(P().paused);
  EXPECT_EQ(movie_.stops(), 1);
  EXPECT_EQ(P().countdown, countdown - 2);  // the frame of the end steps the game twice
}

TEST_F(MainFormTest, PaintingShowsTheWholePictureOnlyOnceStarted) {
  MakeForm();
  F().OnPaint();
  EXPECT_TRUE(W().screen().areas().empty());
  ASSERT_TRUE(F().Initialize());
  F().OnPaint();
  ASSERT_EQ(W().screen().areas().size(), 1u);
  EXPECT_EQ(W().screen().areas()[0].width, 800);
  EXPECT_EQ(W().screen().areas()[0].height, 600);
}

TEST_F(MainFormTest, FullScreenSwitchesSwallowTheirOwnDeactivation) {
  StartGame();
  W().Inject(Event::Of(Event::Type::kFocusGained));
  F().Suspended = true;  // let Run return once the events are handled
  W().Run();
  ASSERT_FALSE(F().FullScreen);

  // Alt+Enter: full screen, the screen reads 800x600, the switch's deactivation is
  // swallowed, and input waits a second.
  const uint32_t before = clock_.NowMs();
  F().OnKeyDown(platform::vk::kEnter, platform::shift::kAlt);
  EXPECT_GE(clock_.NowMs() - before, TMainForm::kDisplayToggleBlockMs);
  EXPECT_TRUE(F().FullScreen);
  EXPECT_TRUE(W().IsFullScreen());
  EXPECT_EQ(F().SystemData.FullScreen, 1);
  EXPECT_EQ(F().ScreenWidth, 800);
  EXPECT_TRUE(F().DisplaySwitching);
  W().Run();
  EXPECT_TRUE(F().FullScreen);
  EXPECT_FALSE(F().DisplaySwitching);

  // Switching away from the full-screen game: back to a window, recorded as such.
  P().SetSkip(true);
  W().Inject(Event::Of(Event::Type::kFocusLost));
  W().Run();
  EXPECT_FALSE(F().FullScreen);
  EXPECT_FALSE(W().IsFullScreen());
  EXPECT_EQ(F().SystemData.FullScreen, 0);
  EXPECT_EQ(F().ScreenWidth, 1920);
  EXPECT_FALSE(P().skipMode);
  // Coming back does not enter full screen again.
  W().Inject(Event::Of(Event::Type::kFocusGained));
  W().Run();
  EXPECT_FALSE(F().FullScreen);

  // A display that cannot switch changes nothing.
  W().SetFullScreenFails(true);
  F().EnterFullScreen();
  EXPECT_FALSE(F().FullScreen);
  EXPECT_FALSE(F().DisplaySwitching);
  EXPECT_EQ(F().SystemData.FullScreen, 0);
}

TEST_F(MainFormTest, ADesktopOfExactly800x600AlwaysRunsFullScreen) {
  StartGame({800, 600});  // the stored window mode is overruled
  EXPECT_TRUE(F().FullScreen);
  EXPECT_EQ(F().SystemData.FullScreen, 1);
  F().EnterWindowMode();
  EXPECT_TRUE(F().FullScreen);
  EXPECT_TRUE(W().IsFullScreen());
}

// Alt+Enter, a focus loss and the focus back, each switch with its deactivation: no switch
// leads to another, whatever the desktop (one with no room for the window stays in full
// screen without switching at all).
TEST_F(MainFormTest, NoDisplaySwitchLeadsToAnotherOnAnyDesktop) {
  struct Row {
    platform::PixelSize desktop;
    int switches;  // after start-up's own
    bool full_screen;
  };
  const Row rows[] = {
      {{800, 600}, 0, true},
      {{1024, 600}, 0, true},
      {{800, 1080}, 0, true},
      {{1920, 1080}, 2, false},  // into full screen and out again on the focus loss
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.desktop.width) + "x" + std::to_string(row.desktop.height));
    form_.reset();
    StartGame(row.desktop);
    W().Inject(Event::Of(Event::Type::kFocusGained));
    F().Suspended = true;  // let Run return once the events are handled
    W().Run();
    const int at_start = W().switches();
    W().LimitSwitches(20);  // a loop of switches ends here

    F().OnKeyDown(platform::vk::kEnter, platform::shift::kAlt);
    W().Run();
    W().Inject(Event::Of(Event::Type::kFocusLost));
    W().Run();
    W().Inject(Event::Of(Event::Type::kFocusGained));
    W().Run();
    EXPECT_EQ(W().switches() - at_start, row.switches);
    EXPECT_EQ(F().FullScreen, row.full_screen);
    EXPECT_EQ(W().IsFullScreen(), row.full_screen);
    EXPECT_EQ(F().DisplaySwitching, 0);
  }
}

TEST_F(MainFormTest, SwitchesInARowEachSwallowTheirOwnDeactivation) {
  StartGame();
  W().Inject(Event::Of(Event::Type::kFocusGained));
  F().Suspended = true;
  W().Run();
  // Three Alt+Enters queued before the first switch's deactivation comes in.
  for (int i = 0; i < 3; ++i)
    W().Inject(Event::KeyDown(platform::vk::kEnter, platform::shift::kAlt));
  W().LimitSwitches(20);
  W().Run();
  EXPECT_EQ(W().switches(), 3);
  EXPECT_TRUE(F().FullScreen);
  EXPECT_TRUE(W().IsFullScreen());
  EXPECT_EQ(F().DisplaySwitching, 0);
}

TEST_F(MainFormTest, TheStoredFullScreenIsEnteredByTheFirstFrame) {
  Start();
  F().SystemData.FullScreen = 1;
  F().Show();
  F().OnIdle();
  EXPECT_TRUE(F().FullScreen);
  EXPECT_TRUE(W().IsFullScreen());
}

}  // namespace
}  // namespace shelltest
