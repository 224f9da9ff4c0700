// Input routing: which receiver gets a click, a hover or a key, by the chains' order.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/shell/main_form_fixture.h"

namespace shelltest {
namespace {

using platform::MouseButton;
namespace vk = platform::vk;

constexpr const char* kBank = "data\\SysMenu.mbf";  // any bank will do for extra menus

// Lets a menu report its clicks (a menu without a click handler takes a click silently).
struct Clicks {
  void Click(TMenuMan*, int) {}
};

class InputRoutingTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    StartGame();
    F().OnIdle();  // the game waits: Enter and clicks shorten the wait
    ASSERT_EQ(P().playState, psCountdown);
  }

  // Nothing open, the game mode, the player without stored input.
  void Reset() {
    for (FormMenu* menu : {&F().SysMenu, &F().WinMenu}) {
      menu->SetVisible(false);
      menu->get()->LastName.clear();
    }
    F().OverlayMenus.clear();
    F().DialogMenu.reset();
    F().Mode = TMainForm::kModeGame;
    F().InFrame = false;
    F().Suspended = false;
    F().LastMouseX = F().LastMouseY = -1;
    P().clickPending = P().hoverPending = false;
    P().windowShown = false;
    P().backlogMode = false;
  }

  // Visible, enabled, unlocked, its first item under the pointer.
  TMenuMan* Open(FormMenu& menu) {
    menu.SetVisible(true);
    menu.SetEnabled(true);
    menu.SetLocked(false);
    TMenuMan* m = menu.get();
    m->Focus = 0;
    if (!m->OnClick) m->OnClick = TMenuValueEvent::Bind<&Clicks::Click>(&clicks_);
    return m;
  }
  FormMenu Extra() { return FormMenu(P().LoadMenu(kBank)); }

  // Who took the last click: the first menu whose item reports it, else the player, else
  // nobody.
  std::string Taker(TMenuMan* dialog, TMenuMan* overlay) {
    if (dialog && !dialog->LastName.empty()) return "dialog";
    if (overlay && !overlay->LastName.empty()) return "overlay";
    if (!F().SysMenu.get()->LastName.empty()) return "system menu";
    if (!F().WinMenu.get()->LastName.empty()) return "window menu";
    if (P().clickPending) return "player";
    return "nobody";
  }

  Clicks clicks_;
};

TEST_F(InputRoutingTest, ClicksGoToTheFirstReceiverOfTheChain) {
  struct Case {
    const char* name;
    bool dialog, overlay, sys, win;
    TMainForm::FormMode mode;
    bool window_shown, in_frame, suspended;
    MouseButton button;
    const char* taker;
  };
  const Case cases[] = {
      {"nothing open", false, false, false, false, TMainForm::kModeGame, false, false, false,
       MouseButton::kLeft, "player"},
      {"a dialog before everything", true, true, true, true, TMainForm::kModeGame, true, false,
       false, MouseButton::kLeft, "dialog"},
      {"nothing behind a dialog", true, false, true, true, TMainForm::kModeGame, true, false, false,
       MouseButton::kMiddle, "nobody"},
      {"dropped in a frame", false, false, true, true, TMainForm::kModeGame, true, true, false,
       MouseButton::kLeft, "nobody"},
      {"dropped before the window shows", false, false, false, false, TMainForm::kModeGame, false,
       false, true, MouseButton::kLeft, "nobody"},
      {"overlay before the menus", false, true, true, true, TMainForm::kModeGame, true, false,
       false, MouseButton::kLeft, "overlay"},
      {"system menu before window menu", false, false, true, true, TMainForm::kModeGame, true,
       false, false, MouseButton::kLeft, "system menu"},
      {"window menu in the game", false, false, false, true, TMainForm::kModeGame, false, false,
       false, MouseButton::kLeft, "window menu"},
      {"window menu with the message window", false, false, false, true, TMainForm::kModeTitle,
       true, false, false, MouseButton::kLeft, "window menu"},
      {"no window menu elsewhere", false, false, false, true, TMainForm::kModeTitle, false, false,
       false, MouseButton::kLeft, "player"},
      {"right click on the score screen", false, false, false, false, TMainForm::kModeScore, false,
       false, false, MouseButton::kRight, "nobody"},
      {"right click cancels the system menu", false, false, true, true, TMainForm::kModeGame, true,
       false, false, MouseButton::kRight, "system menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    FormMenu overlay = c.overlay ? Extra() : FormMenu();
    TMenuMan* overlay_menu = overlay.get();
    if (c.overlay) {
      Open(overlay);
      F().OverlayMenus.push_back({"overlay", std::move(overlay)});
    }
    if (c.dialog) {
      F().DialogMenu = Extra();
      Open(F().DialogMenu);
    }
    if (c.sys) Open(F().SysMenu);
    if (c.win) Open(F().WinMenu);
    F().Mode = c.mode;
    P().windowShown = c.window_shown;
    F().InFrame = c.in_frame;
    F().Suspended = c.suspended;
    F().OnMouseDown(c.button, platform::ButtonFlag(c.button), 3, 3);
    EXPECT_EQ(Taker(F().DialogMenu.get(), overlay_menu), c.taker);
  }
}

TEST_F(InputRoutingTest, ARightClickDuringTheMovieEndsItAndReturnsToTheGame) {
  Reset();
  ASSERT_TRUE(F().StartMovie(install() / "MOV_VRL_OP_150.mpg"));
  F().PanelReturnMode = TMainForm::kModeGame;
  F().Mode = TMainForm::kModeMovie;
  P().SetPaused(true);
  const int countdown = P().countdown;
  F().InFrame = true;  // served even in a frame
  F().OnMouseDown(MouseButton::kRight, platform::shift::kRight, 3, 3);
  EXPECT_FALSE(movie_.playing());
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(P().paused);
  EXPECT_EQ(P().countdown, countdown - 1);  // one step at once
  EXPECT_FALSE(P().clickPending);

  // After the movie ended by itself, a right click in the movie mode does nothing.
  F().Mode = TMainForm::kModeMovie;
  F().OnMouseDown(MouseButton::kRight, platform::shift::kRight, 3, 3);
  EXPECT_EQ(F().Mode, TMainForm::kModeMovie);
  EXPECT_FALSE(P().clickPending);
}

TEST_F(InputRoutingTest, HoversFollowTheirOwnChain) {
  Reset();
  Open(F().SysMenu);
  Open(F().WinMenu);
  auto hover_taken = [&] {
    const bool player = P().hoverPending;
    P().hoverPending = false;
    return player ? "player" : "a menu or nobody";
  };
  // The window menu follows the pointer only with the message window shown.
  F().OnMouseMove(0, 20, 5);
  EXPECT_STREQ(hover_taken(), "a menu or nobody");  // the system menu's focus moved
  // The same position again is ignored completely.
  F().SysMenu.SetVisible(false);
  F().OnMouseMove(0, 20, 5);
  EXPECT_STREQ(hover_taken(), "a menu or nobody");
  EXPECT_EQ(F().LastMouseX, 20);
  // The backlog screen takes the hover before every menu.
  P().backlogMode = true;
  P().windowShown = true;
  F().OnMouseMove(0, 40, 5);
  EXPECT_STREQ(hover_taken(), "player");
  EXPECT_EQ(P().mouseX, 40);
  P().backlogMode = false;
  F().OnMouseMove(0, 60, 5);
  EXPECT_STREQ(hover_taken(), "a menu or nobody");  // the window menu's focus moved
}

TEST_F(InputRoutingTest, KeysReleasesAndTheWheel) {
  // Enter shortens the game's wait; on the score screen it closes the screen instead, and
  // what the configuration and the score screens leave reaches nobody (the player is left
  // running here, so only the routing holds the keys back).
  struct Case {
    TMainForm::FormMode mode;
    int key;
    platform::ShiftState shift;
    bool reaches_player;
  };
  for (const Case c : {Case{TMainForm::kModeGame, vk::kEnter, 0, true},
                       Case{TMainForm::kModeScore, vk::kEnter, 0, false},
                       Case{TMainForm::kModeScore, vk::kEscape, 0, false},
                       Case{TMainForm::kModeGame, vk::kSpace, 0, true},
                       Case{TMainForm::kModeConfig, vk::kEnter, 0, false},
                       Case{TMainForm::kModeScore, vk::kSpace, 0, false}}) {
    SCOPED_TRACE(c.key);
    Reset();
    F().Mode = c.mode;
    P().countdown = 500;
    F().OnKeyDown(c.key, c.shift);
    EXPECT_EQ(P().countdown, c.reaches_player ? 2 : 500);
  }

  // Letting Ctrl go ends the skipping it began, whatever screen covers the game.
  for (TMainForm::FormMode mode :
       {TMainForm::kModeConfig, TMainForm::kModeScore, TMainForm::kModeSaveLoad}) {
    Reset();
    F().Mode = mode;
    P().SetSkip(true);
    ASSERT_TRUE(P().skipMode);
    F().OnKeyUp(vk::kCtrl, 0);
    EXPECT_FALSE(P().skipMode) << mode;
  }

  // A movie: Esc stops it and goes on down the chain; Alt+Enter switches nothing.
  Reset();
  ASSERT_TRUE(F().StartMovie(install() / "MOV_VRL_OP_150.mpg"));
  F().OnKeyDown(vk::kEnter, platform::shift::kAlt);
  EXPECT_FALSE(F().FullScreen);
  EXPECT_TRUE(movie_.playing());
  F().OnKeyDown(vk::kEscape, 0);
  EXPECT_FALSE(movie_.playing());

  // The release of a button is not passed on from the configuration screen.
  for (TMainForm::FormMode mode : {TMainForm::kModeGame, TMainForm::kModeConfig}) {
    Reset();
    F().Mode = mode;
    F().OnMouseDown(MouseButton::kLeft, platform::shift::kLeft, 3, 3);
    ASSERT_TRUE(P().clickPending);
    F().OnMouseUp(MouseButton::kLeft, 0, 3, 3);
    EXPECT_EQ(P().clickPending, mode == TMainForm::kModeConfig);
  }
}

TEST_F(MainFormTest, HandlersAreInertUntilStartupHasFinished) {
  MakeForm();
  F().OnKeyDown(vk::kEnter, platform::shift::kAlt);
  F().OnMouseDown(MouseButton::kLeft, 0, 1, 1);
  F().OnMouseMove(0, 1, 1);
  F().OnWheelDown(0, 1, 1);
  F().OnDoubleClick();
  F().OnActivate();
  F().OnDeactivate();
  EXPECT_EQ(F().LastMouseX, 0);
  EXPECT_FALSE(W().IsFullScreen());
  EXPECT_EQ(gScnPlay, nullptr);  // nothing was even made
}

}  // namespace
}  // namespace shelltest
