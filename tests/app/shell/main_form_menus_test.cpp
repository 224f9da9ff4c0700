// The window menu's items and the system menu over a captured piece of the screen, on
// generated banks.
#include <gtest/gtest.h>

#include "app/screens/status.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/file_io.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace shelltest {
namespace {

using testkit::GameDataSet;

TEST_F(GameModesTest, WindowMenuItemsDoTheirWork) {
  Play();
  TMenuMan* win = F().WinMenu.get();
  auto click = [&](int item) { F().WinMenuClick(win, item); };
  int16_t& colour = P().sysData.registers[kRegisterIndex];

  // Status panel: shown and hidden in turn.
  const bool shown = F().StatusPanel().Shown();
  click(1);
  EXPECT_NE(F().StatusPanel().Shown(), shown);
  click(1);
  EXPECT_EQ(F().StatusPanel().Shown(), shown);

  // Window colour: 1, 2, 0 from 0, each stored; a value the script put out of range (or one
  // that overflows) starts again at 0.
  colour = 0;
  for (int expected : {1, 2, 0}) {
    click(2);
    EXPECT_EQ(colour, expected);
    if (Box().CurrentLayout) {
      EXPECT_EQ(Box().CurrentLayout->Frame, F().WindowImages[static_cast<std::size_t>(expected)]);
    }
  }
  for (int16_t odd : {int16_t{7}, int16_t{-5}, int16_t{32767}}) {
    colour = odd;
    click(2);
    EXPECT_EQ(colour, 0) << odd;
  }
  colour = -1;
  click(2);
  EXPECT_EQ(colour, 0);

  // AUTO and SKIP take the state their toggle already flipped.
  win->SetItemOn(TMainForm::kWinAuto, true);
  click(TMainForm::kWinAuto);
  EXPECT_TRUE(P().autoMode);
  win->SetItemOn(TMainForm::kWinSkip, true);
  click(TMainForm::kWinSkip);
  EXPECT_TRUE(P().skipMode);
  P().SetSkip(false);

  // No label ahead: fast-forward leaves the sound alone.
  const auto calls = sound_.calls.size();
  click(0);
  EXPECT_EQ(sound_.calls.size(), calls);

  // Quick save writes slot 36 and opens quick load; a recollection refuses both.
  const auto quick = F().SaveFilePath(36);
  ASSERT_FALSE(platform::FileExists(quick));
  F().Mode = TMainForm::kModeRecollection;
  click(TMainForm::kWinQuickSave);
  EXPECT_FALSE(platform::FileExists(quick));
  F().Mode = TMainForm::kModeGame;
  click(TMainForm::kWinQuickSave);
  EXPECT_TRUE(platform::FileExists(quick));
  EXPECT_TRUE(WinItem(TMainForm::kWinQuickLoad));
  F().Mode = TMainForm::kModeRecollection;
  P().SetPaused(true);
  click(TMainForm::kWinQuickLoad);
  EXPECT_EQ(F().Mode, TMainForm::kModeRecollection);
  EXPECT_TRUE(P().paused);
  F().Mode = TMainForm::kModeGame;
  click(TMainForm::kWinQuickLoad);
  EXPECT_FALSE(P().paused);  // loaded

  // The system menu and the score screen.
  click(7);
  EXPECT_TRUE(F().SysMenu.Visible());
  EXPECT_FALSE(F().WinMenu.Visible());
  EXPECT_TRUE(P().paused);
  F().SysMenuClick(nullptr, 5);
  click(TMainForm::kWinScore);
  EXPECT_EQ(F().Mode, TMainForm::kModeScore);
}

// A system menu bank with a base picture: 120x60 of blue at (300, 200), its six buttons
// along its top.
std::string SystemMenuWithBase() {
  std::vector<testkit::MenuLayer> items;
  for (const char* name : {"quit", "title", "save", "load", "config", "close"})
    items.push_back(
        {std::string("N_") + name,
         testkit::SolidPicture(16, 16, 24, 300 + 16 * int(items.size()), 200, 0x808080)});
  return testkit::WriteMenuBank(items, testkit::SolidPicture(120, 60, 24, 300, 200, 0x0000FF));
}

class SystemMenuTest : public GameModesTest {
 protected:
  void SetUp() override {
    GameModesTest::SetUp();
    data_.graphics.push_back({"data", "SysMenu.mbf", SystemMenuWithBase()});
    std::vector<testkit::MenuLayer> items;
    for (int i = 0; i < 11; ++i)
      items.push_back(
          {"N_w" + std::to_string(i), testkit::SolidPicture(16, 16, 24, 16 * i, 560, 0x808080)});
    data_.graphics.push_back({"data", "WinMenu.mbf", testkit::WriteMenuBank(items)});
    data_.with_menus = false;
  }
  uint32_t Shown(int x, int y) {
    F().OnPaint();
    return W().screen().PixelAt(x, y);
  }
};

TEST_F(SystemMenuTest, OpensOverTheCapturedScreenAndPutsItBackWithThePause) {
  Play();
  const int x = 350, y = 240;  // inside the menu's picture, below its buttons
  ASSERT_EQ(Shown(x, y), GameDataSet::kRed);

  for (bool paused_before : {false, true}) {
    SCOPED_TRACE(paused_before);
    P().SetPaused(paused_before);
    F().OpenSysMenu();
    EXPECT_EQ(Shown(x, y), 0x0000FFu);
    EXPECT_TRUE(P().paused);
    EXPECT_TRUE(F().SysMenu.get()->Enabled);
    F().SysMenuClick(nullptr, menu::kRightCancel);
    EXPECT_EQ(Shown(x, y), GameDataSet::kRed);
    EXPECT_EQ(P().paused, paused_before);
    EXPECT_FALSE(F().SysMenu.get()->Enabled);
  }

  // Numbers that are no item leave it open.
  F().OpenSysMenu();
  F().SysMenuClick(nullptr, 6);
  EXPECT_TRUE(F().SysMenu.get()->Enabled);

  // Load is offered in the game, save not in a recollection.
  EXPECT_TRUE(SysItem(TMainForm::kSysLoad));
  F().SysMenuClick(nullptr, 5);
  F().Mode = TMainForm::kModeRecollection;
  F().OpenSysMenu();
  EXPECT_FALSE(SysItem(TMainForm::kSysSave));
}

TEST_F(GameModesTest, WithoutItsBankTheSystemMenuNeverPausesTheGame) {
  data_.with_menus = false;
  Play();
  F().OpenSysMenu();
  EXPECT_FALSE(P().paused);
  F().CloseSysMenu(true);
  EXPECT_FALSE(P().paused);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST_F(GameModesTest, FastForwardStopsVoiceEffectsAndTheGamesMusicInThatOrder) {
  data_.scenario = testkit::ScnAssembler()
                       .Wait(GameDataSet::kLongWait)
                       .Label(platform::texts::Skip())
                       .Wait(GameDataSet::kLongWait)
                       .End()
                       .Code();
  Play();
  P().bgmTrack = 5;
  P().playState = psClickWait;  // the reader is asked to click
  sound_.calls.clear();
  F().WinMenuClick(F().WinMenu.get(), 0);
  ASSERT_GE(sound_.calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(sound_.calls.begin(), sound_.calls.begin() + 3),
            (std::vector<std::string>{"StopVoice()", "StopWavAll()", "StopWSM()"}));
  EXPECT_EQ(P().bgmTrack, 0);  // a save made now records no music
}

}  // namespace
}  // namespace shelltest
