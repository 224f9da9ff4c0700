// The frame loop: one frame each time the event loop goes idle, paced to 33 ms by the
// millisecond clock; the picture's way to the window; the first frame; and the switches
// between full screen and a window that the program and the focus changes make.
#include "app/screens/save_panel.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/window/game_window.h"
#include "scenario/core/scnplay.h"

bool TMainForm::OnIdle() {
  if (Suspended) return false;
  EventScope scope(*this);
  FrameTime = platform::NowMs();
  RunFrame();
  FrameDeadline = FrameTime + kFrameMs;
  uint32_t now = platform::NowMs();
  FrameTime = now;
  // A frame that overran its time is followed at once; lost time is not made up. The
  // comparisons are unsigned, so the frame at the clock's wrap runs without waiting.
  if (now > FrameDeadline) return true;
  if (!player_->skipThisFrame) {
    if (now + 1 < FrameDeadline) platform::SleepMs(FrameDeadline - now);
  } else {
    // Skipping fills the rest of the frame with steps that leave the animations alone.
    while (now + 1 < FrameDeadline) {
      player_->Step(false);
      platform::SleepMs(1);
      now = platform::NowMs();
    }
  }
  return true;
}

void TMainForm::RunFrame() {
  InFrame = true;
  // The part animations' generator advances once a frame whether or not anything draws.
  platform::Random31();
  switch (Mode) {
    case kModeNone:
      InFrame = false;
      return;
    case kModeMovie:
      if (!IsMoviePlaying()) ReturnFromMovie();
      break;
    case kModeTitle:
      UpdateTitle();
      break;
    case kModeStartup:
      FinishStartup();
      InFrame = false;
      return;
    case kModeSaveLoad:
      if (SavePanel) SavePanel->Update();
      break;
    default:
      break;
  }
  // A movie that ended in game mode thus gets two scenario steps in its last frame.
  if (!IsMoviePlaying()) player_->Step(true);
  InFrame = false;
}

void TMainForm::ReturnFromMovie() {
  CloseMovie();
  if (PanelReturnMode == kModeExtras) {
    Mode = kModeExtras;
    player_->SetPaused(MoviePauseState);
    ScreenObjectSetInactive(false);
    ScreenObjectPaint();
  } else {
    // A movie that a recollection's script started gives the recollection back.
    Mode = PanelReturnMode == kModeRecollection ? kModeRecollection : kModeGame;
    player_->SetPaused(false);
    player_->Step(true);
  }
}

void TMainForm::PresentScreen(TScnPlay*) {
  box_->PresentDirty(window_);
}

void TMainForm::OnPaint() {
  EventScope scope(*this);
  if (Ready) box_->PresentAll(window_, nullptr);
}

void TMainForm::FinishStartup() {
  FullScreen = false;
  if (SystemData.FullScreen == 1) EnterFullScreen();
  GoToTitle();
}

void TMainForm::EnterFullScreen() {
  const bool switching = !window_.IsFullScreen();
  // A display that cannot switch changes nothing and records nothing.
  if (!window_.SetFullScreen(true)) return;
  // Only a real switch is followed by a deactivation to swallow; asking again for full
  // screen leaves the next deactivation to the player.
  if (switching) ++DisplaySwitching;
  RecordDisplayMode(true);
}

void TMainForm::EnterWindowMode() {
  // Full screen leaves the desktop at its own size: a desktop with no room for the window
  // stays in full screen without switching out and back in, which would only make two
  // deactivations and the window manager's focus changes for nothing.
  const platform::PixelSize desktop = window_.DesktopSize();
  if (desktop.width <= kScreenWidth || desktop.height <= kScreenHeight) {
    EnterFullScreen();
    return;
  }
  if (window_.IsFullScreen() && window_.SetFullScreen(false)) ++DisplaySwitching;
  RecordDisplayMode(false);
}

void TMainForm::ReadScreenSize() {
  const platform::PixelSize screen = window_.ScreenSize();
  ScreenWidth = screen.width;
  ScreenHeight = screen.height;
}

void TMainForm::RecordDisplayMode(bool full_screen) {
  ReadScreenSize();
  FullScreen = full_screen;
  SystemData.FullScreen = full_screen ? 1 : 0;
  MarkDisplayMode();
}

void TMainForm::OnActivate() {
  EventScope scope(*this);
  if (!Ready) return;
  ReadScreenSize();
  if (ScreenWidth <= kScreenWidth || ScreenHeight <= kScreenHeight)
    EnterFullScreen();
  else if (FullScreen)
    EnterWindowMode();
}

void TMainForm::OnDeactivate() {
  EventScope scope(*this);
  if (!Ready) return;
  player_->SetSkip(false);
  // Each switch the program made brings one deactivation: none of them may switch again.
  if (DisplaySwitching > 0) {
    --DisplaySwitching;
    return;
  }
  // Switching away from a full-screen game gives the desktop its own mode back.
  if (FullScreen) EnterWindowMode();
}
