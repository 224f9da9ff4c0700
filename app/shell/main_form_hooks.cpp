// The scenario player's hooks that the main window binds: most keep the window menu in step
// with the message window of the layout "イベント" and with the player's waits; the rest are
// bound so that the player has a receiver, and do nothing.
#include "app/shell/main_form.h"
#include "platform/game_strings.h"
#include "platform/window/game_window.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kWinFastForward = 0;
constexpr int kWinStatus = 1;
constexpr int kWinColour = 2;

// The window menu follows only the normal message window.
bool IsEventLayout(const TScnPlay& player) {
  return player.GetWindowLayoutName() == platform::texts::LayoutEvent();
}

}  // namespace

void TMainForm::EnableWinMenuItems(TScnPlay*) {
  const bool in_game = Mode != kModeRecollection;
  WinMenu.SetItemEnabled(kWinFastForward, FastForwardPossible && in_game);
  WinMenu.SetItemEnabled(kWinColour, in_game);
  WinMenu.SetItemEnabled(kWinStatus, in_game);
  // An item under the resting pointer lights up at once.
  WinMenu.MouseMove(this, 0, LastMouseX, LastMouseY);
  WinMenu.Draw();
}

void TMainForm::DisableWinMenuItems(TScnPlay*) {
  WinMenu.SetItemEnabled(kWinFastForward, false);
  WinMenu.SetItemEnabled(kWinColour, false);
  WinMenu.SetItemEnabled(kWinStatus, false);
  WinMenu.Draw();
}

void TMainForm::ReshowWinMenu(TScnPlay*) {
  window_.SetCursorShape(platform::CursorShape::kArrow);
  if (WinMenu) ShowWinMenuAtPointer();
  WinMenuHidden = false;
}

void TMainForm::SyncWinMenu(TScnPlay*) {
  if (player_->paused || !IsEventLayout(*player_)) return;
  const bool shown = player_->windowShown;
  if (!WinMenu) return;
  WinMenu.SetItemOn(kWinSkip, player_->skipMode);
  WinMenu.SetItemOn(kWinAuto, player_->autoMode);
  WinMenu.SetVisible(shown);
  if (shown) {
    WinMenu.Draw();
    RequestRedraw();
  }
}

void TMainForm::SyncAutoSkipMarks(TScnPlay*) {
  if (!WinMenu || !IsEventLayout(*player_)) return;
  WinMenu.SetItemOn(kWinSkip, player_->skipMode);
  WinMenu.SetItemOn(kWinAuto, player_->autoMode);
  if (player_->windowShown) WinMenu.Draw();
}

void TMainForm::ShowWinMenuInGame(bool shown) {
  if (Mode != kModeGame) return;
  if (!shown) {
    WinMenu.SetVisible(false);
    return;
  }
  if (!IsEventLayout(*player_)) return;
  // A new game unlocks the window menu here, when its message window first shows.
  WinMenu.SetVisible(true);
  WinMenu.SetLocked(false);
  WinMenu.MouseMove(this, LastShift, LastMouseX, LastMouseY);
  player_->dirty = true;
}

void TMainForm::TrackWindowVisibility(bool show) {
  if (!WinMenu || player_->paused || !IsEventLayout(*player_)) return;
  if (show) {
    if (!player_->noWindowMode) {
      WinMenu.SetVisible(true);
      if (player_->windowShown) WinMenu.Draw();
    }
    WinMenuHidden = false;
  } else {
    WinMenu.SetVisible(false);
    WinMenuHidden = true;
  }
}

int TMainForm::UpdateSkipAvailable(const std::string&) {
  FastForwardPossible = player_->FastForward(true);
  return 0;
}

void TMainForm::EndGame(int) {
  GoToTitle();
}

void TMainForm::IgnoreSkipCancel(int) {}
int TMainForm::IgnoreLabelJump(const std::string&) {
  return 0;
}
void TMainForm::IgnoreRegisterSet(int32_t) {}
void TMainForm::IgnoreFlagSet(int32_t) {}
