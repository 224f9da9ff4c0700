// Modal yes/no dialogs over a stored picture (the quit dialog and the back-to-title dialog),
// and the named overlay menus that other screens put over the game.
#include <algorithm>

#include "app/screens/dialog_banks.h"
#include "app/screens/task.h"
#include "app/shell/main_form.h"
#include "platform/window/game_window.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kConfirm = 0;  // item 0 of each dialog is its confirming button

}  // namespace

void TMainForm::OpenDialog(const std::string& bank, int kind, bool store_screen) {
  // A dialog that cannot be shown is not entered: nothing else could end it.
  FormMenu dialog(player_->LoadMenu("data\\" + bank));
  if (!dialog) return;

  DialogKind = kind;
  DialogPauseState = player_->paused;
  player_->SetPaused(true);
  if (store_screen) {
    player_->CaptureScreen();
    StoreScreen(true);
  }
  DialogStoredScreen = store_screen;
  DialogReturnMode = Mode;
  Mode = kModeDialog;
  if (DialogReturnMode == kModeGame) {
    WinMenu.SetLocked(true);
    SysMenu.SetLocked(true);
  }

  DialogMenu = std::move(dialog);  // one still open is freed
  TMenuMan* menu = DialogMenu.get();
  menu->OnClick = TMenuValueEvent::Bind<&TMainForm::DialogClick>(this);
  menu->OnSound = TMenuValueEvent::Bind<&TMainForm::PlayMenuSound>(this);
  menu->Draw();
  menu->SetBackdrop(player_->fadeSurface);  // holds the stored picture
  RequestRedraw();
}

void TMainForm::DialogClick(TMenuMan*, int item) {
  if (item == kConfirm && DialogKind == dialog_banks::kQuitKind) {
    // The dialog stays while the window closes; the close query no longer asks.
    QuitConfirmed = true;
    window_.Close();
    return;
  }
  CloseDialog();
  if (item == kConfirm && DialogKind == dialog_banks::kTitleKind) {
    CloseConfig();
    GoToTitle();
  }
}

void TMainForm::CloseDialog() {
  switch (DialogReturnMode) {
    case kModeGame:
      WinMenu.SetLocked(false);
      SysMenu.SetLocked(false);
      break;
    case kModeTitle:
      ScreenObjectSetInactive(false);
      break;
    default:
      break;
  }
  // Freed once its click handler has returned, when the click closed it.
  DialogMenu.reset();
  Mode = DialogReturnMode;
  if (DialogStoredScreen) {
    RestoreScreen(true);
    RequestRedraw();
  }
  // Drawn over the stored picture: marks that changed under the dialog show.
  if (Mode == kModeConfig && ConfigMenu) {
    ConfigMenu->Draw();
    RequestRedraw();
  }
  player_->SetPaused(DialogPauseState);
}

TMenuMan* TMainForm::AddOverlayMenu(const std::string& name, FormMenu menu) {
  auto it = std::find_if(OverlayMenus.begin(), OverlayMenus.end(),
                         [&](const tagMenuMan& overlay) { return overlay.Name == name; });
  if (it == OverlayMenus.end()) {
    OverlayMenus.push_back({name, std::move(menu)});
    return OverlayMenus.back().Menu.get();
  }
  it->Menu = std::move(menu);
  return it->Menu.get();
}

bool TMainForm::RemoveOverlayMenu(const std::string& name) {
  auto it = std::find_if(OverlayMenus.begin(), OverlayMenus.end(),
                         [&](const tagMenuMan& overlay) { return overlay.Name == name; });
  if (it == OverlayMenus.end()) return false;
  OverlayMenus.erase(it);
  return true;
}
