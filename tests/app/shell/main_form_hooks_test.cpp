// The player's hooks that keep the window menu in step with the normal message window
// ("イベント") and with the player's waits.
#include <gtest/gtest.h>

#include "graphics/engine/dibbox.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace shelltest {
namespace {

namespace texts = platform::texts;

// Each test begins with a game already running. The table tests call Reset for every row, change
// only what the row is about, call one hook of the form and look at the window menu, so no row
// depends on what the row before it left behind.
class HooksTest : public GameModesTest {
 protected:
  void SetUp() override {
    GameModesTest::SetUp();
    Play();
  }
  // The player's message window uses layout; the window menu is shown, unlocked and not
  // marked hidden; nothing is pending.
  void Reset(const std::string& layout, TMainForm::FormMode mode = TMainForm::kModeGame) {
    P().currentLayout = Box().FindLayout(layout);
    ASSERT_NE(P().currentLayout, nullptr);
    F().Mode = mode;
    F().WinMenu.SetVisible(true);
    Lock(false);
    F().WinMenuHidden = false;
    P().SetPaused(false);
    P().noWindowMode = false;
    P().windowShown = true;
    P().dirty = false;
  }
  bool Visible() { return F().WinMenu.Visible(); }
};

// TrackWindowVisibility moves both the menu and WinMenuHidden when the normal layout is hidden,
// and leaves both alone for another layout, in a pause, or on a show in noWindowMode.
TEST_F(HooksTest, TheReadersShowAndHideFollowOnlyTheNormalWindow) {
  struct Case {
    const char* name;
    const std::string& layout;
    bool paused;
    bool no_window;
    bool show;
    bool visible;  // the window menu afterwards
    bool hidden;   // WinMenuHidden afterwards
  };
  const Case cases[] = {
      {"hide", texts::LayoutEvent(), false, false, false, false, true},
      {"show", texts::LayoutEvent(), false, false, true, true, false},
      {"show without a window", texts::LayoutEvent(), false, true, true, false, false},
      {"hide another layout", texts::LayoutEventBlue(), false, false, false, true, false},
      {"hide while paused", texts::LayoutEvent(), true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.layout);
    // Begins hidden here, since a menu that was visible already could not tell a refused show from
    // an obeyed one.
    if (c.no_window) F().WinMenu.SetVisible(false);
    P().noWindowMode = c.no_window;
    P().SetPaused(c.paused);
    F().TrackWindowVisibility(c.show);
    EXPECT_EQ(Visible(), c.visible);
    EXPECT_EQ(F().WinMenuHidden, c.hidden);
  }
}

TEST_F(HooksTest, TheWindowAppearingInTheGameBringsTheMenuBackUnlocked) {
  struct Case {
    const char* name;
    const std::string& layout;
    TMainForm::FormMode mode;
    bool shown;
    bool visible;
    bool locked;
  };
  const Case cases[] = {
      {"shown in the game", texts::LayoutEvent(), TMainForm::kModeGame, true, true, false},
      {"hidden in the game", texts::LayoutEvent(), TMainForm::kModeGame, false, false, true},
      {"shown in a recollection", texts::LayoutEvent(), TMainForm::kModeRecollection, true, false,
       true},
      {"another layout shown", texts::LayoutEventBlue(), TMainForm::kModeGame, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.layout, c.mode);
    // The reverse of what Reset leaves, so the one accepted row must change both, and the three
    // refused rows must leave the menu hidden and locked.
    F().WinMenu.SetVisible(false);
    F().WinMenu.SetLocked(true);
    F().ShowWinMenuInGame(c.shown);
    EXPECT_EQ(Visible(), c.visible);
    EXPECT_EQ(WinLocked(), c.locked);
    // Reset cleared dirty; it may be set only in the row that brings the menu back.
    EXPECT_EQ(P().dirty, c.visible);
  }
}

TEST_F(HooksTest, WaitsAndSkipStateSetTheItemsAndMarks) {
  Reset(texts::LayoutEvent());
  // The game comes first: its pass ends with the items off, so in the recollection the same call
  // is seen to leave them off.
  for (TMainForm::FormMode mode : {TMainForm::kModeGame, TMainForm::kModeRecollection}) {
    SCOPED_TRACE(mode);
    F().Mode = mode;
    F().FastForwardPossible = true;
    F().EnableWinMenuItems(&P());
    const bool in_game = mode == TMainForm::kModeGame;
    EXPECT_EQ(WinItem(0), in_game);
    EXPECT_EQ(WinItem(1), in_game);
    EXPECT_EQ(WinItem(2), in_game);
    F().DisableWinMenuItems(&P());
    EXPECT_FALSE(WinItem(0) || WinItem(1) || WinItem(2));
  }
  F().Mode = TMainForm::kModeGame;
  // Item 0 needs this flag as well as the game mode; item 1 comes on without it.
  F().FastForwardPossible = false;
  F().EnableWinMenuItems(&P());
  EXPECT_FALSE(WinItem(0));
  EXPECT_TRUE(WinItem(1));

  // The marks follow the player, except while it is paused.
  TMenuMan* win = F().WinMenu.get();
  P().skipMode = true;
  P().autoMode = true;
  P().SetPaused(true);
  F().SyncWinMenu(&P());
  EXPECT_FALSE(win->GetItemOn(TMainForm::kWinSkip));
  P().SetPaused(false);
  F().SyncWinMenu(&P());
  EXPECT_TRUE(win->GetItemOn(TMainForm::kWinSkip));
  EXPECT_TRUE(win->GetItemOn(TMainForm::kWinAuto));
  // The skip mark is still on from the sync above. With another layout current the call leaves it
  // on although skipMode is now false; back on the normal layout the same call turns it off.
  P().skipMode = false;
  P().currentLayout = Box().FindLayout(texts::LayoutEventBlue());
  F().SyncAutoSkipMarks(&P());
  EXPECT_TRUE(win->GetItemOn(TMainForm::kWinSkip));
  P().currentLayout = Box().FindLayout(texts::LayoutEvent());
  F().SyncAutoSkipMarks(&P());
  EXPECT_FALSE(win->GetItemOn(TMainForm::kWinSkip));
}

}  // namespace
}  // namespace shelltest
