// Input routing: each event is offered to the receivers that may lie over the game in a fixed
// order, and the first that takes it ends it; what nobody takes goes to the scenario player.
// A screen that an event replaced is freed when the event has been handled.
// The order decides which of several open menus, panels and screens wins. Every handler does
// nothing until start-up has finished.
#include "app/shell/main_form.h"
#include "platform/clock.h"
#include "scenario/core/scnplay.h"

namespace {

int Button(platform::MouseButton button) {
  return static_cast<int>(button);
}

}  // namespace

void TMainForm::OnKeyDown(int key, platform::ShiftState shift) {
  EventScope scope(*this);
  if (!Ready) return;
  if (SavePanelKeyDown(key, shift)) return;
  if (IsMoviePlaying()) {
    if (key == platform::vk::kEscape) CloseMovie();
  } else if (key == platform::vk::kEnter && (shift & platform::shift::kAlt)) {
    if (FullScreen)
      EnterWindowMode();
    else
      EnterFullScreen();
    // Keeps the switch from being undone by a held key; the key still goes on below.
    platform::SleepMs(kDisplayToggleBlockMs);
  }
  if (Mode == kModeScore && (key == platform::vk::kEscape || key == platform::vk::kEnter)) {
    CloseScore();
    return;
  }
  // What the panel, the configuration or the score screen leaves is not for the game behind.
  if (SavePanelOpen() || Mode == kModeConfig || Mode == kModeScore) return;
  player_->KeyDown(key, shift);
}

void TMainForm::OnKeyUp(int key, platform::ShiftState shift) {
  EventScope scope(*this);
  // Passed on under every screen: the player only stops the skipping that a held Ctrl began,
  // which must end when Ctrl is let go, whatever covers the game.
  if (Ready) player_->KeyUp(key, shift);
}

void TMainForm::OnMouseDown(platform::MouseButton button, platform::ShiftState shift, int x,
                            int y) {
  EventScope scope(*this);
  if (!Ready) return;
  // Nothing behind a modal dialog gets the click.
  if (DialogMenu) {
    if (DialogMenu.MouseDown(this, Button(button), shift, x, y)) RequestRedraw();
    return;
  }
  if (HasScreenObject() && ScreenObjectMouseDown(button, shift, x, y)) {
    RequestRedraw();
    return;
  }
  if (button == platform::MouseButton::kRight) {
    if (Mode == kModeScore) {
      CloseScore();
      return;
    }
    if (Mode == kModeMovie) {
      // After the movie has ended by itself, the frame loop returns from it.
      if (IsMoviePlaying()) ReturnFromMovie();
      return;
    }
  }
  if (SavePanelOpen()) {
    if (SavePanelMouseDown(button, shift, x, y)) RequestRedraw();
    return;
  }
  // A click that arrives while a frame runs or before the window was shown is dropped.
  if (InFrame || Suspended) return;
  for (tagMenuMan& overlay : OverlayMenus) {
    if (overlay.Menu.MouseDown(this, Button(button), shift, x, y)) {
      RequestRedraw();
      return;
    }
  }
  if (SysMenu.MouseDown(this, Button(button), shift, x, y)) return;
  if ((player_->windowShown || Mode == kModeGame) &&
      WinMenu.MouseDown(this, Button(button), shift, x, y))
    return;
  player_->MouseDown(Button(button), shift, x, y);
}

void TMainForm::OnMouseMove(platform::ShiftState shift, int x, int y) {
  EventScope scope(*this);
  if (!Ready || (x == LastMouseX && y == LastMouseY)) return;
  LastMouseX = x;
  LastMouseY = y;
  LastShift = shift;
  if (DialogMenu) {
    if (DialogMenu.MouseMove(this, shift, x, y)) RequestRedraw();
    return;
  }
  if (HasScreenObject() && ScreenObjectMouseMove(shift, x, y)) {
    RequestRedraw();
    return;
  }
  if (player_->backlogMode) {
    player_->MouseMove(shift, x, y);
    return;
  }
  if (SavePanelOpen()) {
    if (SavePanelMouseMove(shift, x, y)) RequestRedraw();
    return;
  }
  for (tagMenuMan& overlay : OverlayMenus) {
    if (overlay.Menu.MouseMove(this, shift, x, y)) {
      RequestRedraw();
      return;
    }
  }
  // The hover chain asks the window menu before the system menu, the click chain after it.
  if (player_->windowShown && WinMenu.MouseMove(this, shift, x, y)) {
    RequestRedraw();
    return;
  }
  if (SysMenu.Visible() && SysMenu.MouseMove(this, shift, x, y)) {
    RequestRedraw();
    return;
  }
  player_->MouseMove(shift, x, y);
}

void TMainForm::OnMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y) {
  EventScope scope(*this);
  if (Ready && Mode != kModeConfig) player_->MouseUp(Button(button), shift, x, y);
}

void TMainForm::OnWheelDown(platform::ShiftState, int, int) {
  EventScope scope(*this);
  if (Ready) player_->WheelDown();
}

void TMainForm::OnWheelUp(platform::ShiftState, int, int) {
  EventScope scope(*this);
  if (Ready) player_->WheelUp();
}

void TMainForm::OnDoubleClick() {
  EventScope scope(*this);
  // The panel decides whether it is open.
  if (Ready) SavePanelDblClick();
}
