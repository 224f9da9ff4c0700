// The yes/no dialogs answered by a click on their buttons, the overlay list, and screens and
// menus that free themselves from their own handlers (run under the sanitizers).
#include <gtest/gtest.h>

#include "app/screens/dialog_banks.h"
#include "app/screens/task.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace shelltest {
namespace {

using platform::MouseButton;

class DialogTest : public GameModesTest {
 protected:
  // Clicks a dialog button as the player does: the pointer onto it, then the press.
  void Press(int item) {
    const int x = 8 + 16 * item;
    F().OnMouseMove(0, x, 7);  // a move to the pointer's own place would be ignored
    F().OnMouseMove(0, x, 8);
    F().OnMouseDown(MouseButton::kLeft, platform::shift::kLeft, x, 8);
  }
  uint32_t Shown(int x, int y) {
    F().OnPaint();
    return W().screen().PixelAt(x, y);
  }
};

TEST_F(DialogTest, AnswersOkAndCancel) {
  struct Case {
    const char* name;
    int kind;
    int from;
    int item;
    int mode;     // after the answer
    bool locked;  // both menus
    bool closed;  // the window closed
  };
  const Case cases[] = {
      {"quit, OK", dialog_banks::kQuitKind, TMainForm::kModeGame, 0, TMainForm::kModeDialog, true,
       true},
      {"quit, cancel", dialog_banks::kQuitKind, TMainForm::kModeGame, 1, TMainForm::kModeGame,
       false, false},
      {"title, OK", dialog_banks::kTitleKind, TMainForm::kModeGame, 0, TMainForm::kModeTitle, true,
       false},
      {"title, cancel", dialog_banks::kTitleKind, TMainForm::kModeGame, 1, TMainForm::kModeGame,
       false, false},
      {"quit from the title, cancel", dialog_banks::kQuitKind, TMainForm::kModeTitle, 1,
       TMainForm::kModeTitle, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play();
    if (c.from == TMainForm::kModeTitle) {
      F().GoToTitle();
      F().ScreenObject->SetInactive(true);
    } else {
      Lock(false);
    }
    const uint32_t under = Shown(8, 8);
    F().OpenDialog(c.kind == dialog_banks::kQuitKind ? dialog_banks::QuitDialogBank()
                                                     : dialog_banks::TitleDialogBank(),
                   c.kind, true);
    ASSERT_EQ(F().Mode, TMainForm::kModeDialog);
    EXPECT_EQ(F().DialogReturnMode, c.from);
    EXPECT_TRUE(P().paused);
    EXPECT_EQ(Shown(8, 8), 0x00FF00u);  // its OK button

    Press(c.item);
    EXPECT_EQ(F().Mode, c.mode);
    EXPECT_EQ(WinLocked(), c.locked);
    EXPECT_EQ(SysLocked(), c.locked);
    EXPECT_EQ(W().terminated(), c.closed);
    EXPECT_EQ(F().QuitConfirmed, c.closed);
    if (c.mode == c.from && c.from == TMainForm::kModeGame) {
      EXPECT_FALSE(F().DialogMenu);
      EXPECT_FALSE(P().paused);
      EXPECT_EQ(Shown(8, 8), under);  // the stored picture is back
    }
    if (c.from == TMainForm::kModeTitle) {
      EXPECT_FALSE(F().ScreenObject->Inactive());
    }
    form_.reset();
  }
}

TEST_F(DialogTest, ADialogOverTheConfigurationKeepsItsOwnPause) {
  Play();
  F().Mode = TMainForm::kModeConfig;
  P().SetPaused(true);
  F().OpenDialog(dialog_banks::QuitDialogBank(), dialog_banks::kQuitKind, true);
  F().CloseDialog();
  EXPECT_EQ(F().Mode, TMainForm::kModeConfig);
  EXPECT_TRUE(P().paused);
}

// Frees itself: the click that lands on it replaces it with the extras screen, and it still
// counts the click afterwards.
struct SelfReplacingScreen final : TTask {
  SelfReplacingScreen(TMainForm& owner, bool& freed_flag) : form(owner), freed(freed_flag) {}
  ~SelfReplacingScreen() override { freed = true; }
  bool MouseDown(void*, platform::MouseButton, platform::ShiftState, int, int) override {
    form.OpenExtra();
    return ++clicks > 0;
  }
  bool MouseMove(void*, platform::ShiftState, int, int) override {
    form.NewGame();
    return ++moves > 0;
  }
  TMainForm& form;
  bool& freed;
  int clicks = 0;
  int moves = 0;
};

// Removes its menu from the overlay list from that menu's own click.
struct OverlayCloser {
  TMainForm* form = nullptr;
  void Click(TMenuMan*, int) { form->RemoveOverlayMenu("closer"); }
};

TEST_F(DialogTest, WhatAHandlerFreesGoesOnceTheHandlerHasReturned) {
  Play();
  for (bool by_move : {false, true}) {
    SCOPED_TRACE(by_move);
    bool freed = false;
    F().ReplaceScreenObject(std::make_unique<SelfReplacingScreen>(F(), freed));
    if (by_move)
      F().OnMouseMove(0, 50 + by_move, 50);
    else
      F().OnMouseDown(MouseButton::kLeft, platform::shift::kLeft, 50, 50);
    EXPECT_TRUE(freed);
    EXPECT_EQ(F().Mode, by_move ? TMainForm::kModeGame : TMainForm::kModeExtras);
  }

  // An overlay menu that takes itself away when clicked.
  OverlayCloser closer{&F()};
  TMenuMan* menu = F().AddOverlayMenu("closer", FormMenu(P().LoadMenu("data\\SysMenu.mbf")));
  menu->SetVisible(true);
  menu->SetEnabled(true);
  menu->OnClick = TMenuValueEvent::Bind<&OverlayCloser::Click>(&closer);
  F().Mode = TMainForm::kModeGame;
  F().OnMouseMove(0, 8, 8);
  F().OnMouseDown(MouseButton::kLeft, platform::shift::kLeft, 8, 8);
  EXPECT_TRUE(F().OverlayMenus.empty());

  // The dialog freed by its own button (the cancel of the table above, under the
  // sanitizers) and the title dialog's OK, which also makes a new title.
  F().OpenDialog(dialog_banks::TitleDialogBank(), dialog_banks::kTitleKind, true);
  Press(0);
  EXPECT_EQ(F().Mode, TMainForm::kModeTitle);
  EXPECT_FALSE(F().DialogMenu);
}

TEST_F(GameModesTest, OverlayMenusAreReplacedOrRemovedByName) {
  Play();
  auto bank = [&] { return FormMenu(P().LoadMenu("data\\SysMenu.mbf")); };
  TMenuMan* a = F().AddOverlayMenu("a", bank());
  F().AddOverlayMenu("b", bank());
  TMenuMan* a2 = F().AddOverlayMenu("a", bank());
  ASSERT_EQ(F().OverlayMenus.size(), 2u);
  EXPECT_EQ(F().OverlayMenus[0].Menu.get(), a2);
  EXPECT_NE(a, nullptr);
  EXPECT_FALSE(F().RemoveOverlayMenu("c"));
  EXPECT_EQ(F().OverlayMenus.size(), 2u);
  EXPECT_TRUE(F().RemoveOverlayMenu("a"));
  ASSERT_EQ(F().OverlayMenus.size(), 1u);
  EXPECT_EQ(F().OverlayMenus[0].Name, "b");
}

}  // namespace
}  // namespace shelltest
