// The main window's two menus over the game. The window menu is a strip of buttons beside the
// message window (fast-forward, status panel, window colour, backlog, voice replay, AUTO,
// SKIP, system menu, score, quick save, quick load); the system menu opens over a captured
// piece of the screen (quit, title, save, load, configuration, close) and pauses the player
// while it is open.
#include "app/screens/dialog_banks.h"
#include "app/screens/save_slot.h"
#include "app/screens/status.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_texts.h"
#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "graphics/text/txtlayout.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

// Window menu items (the order of the layers in its bank).
enum WinItem {
  kWinFastForward = 0,
  kWinStatus = 1,
  kWinColour = 2,
  kWinBacklog = 3,
  kWinSysMenu = 7,
};

// System menu items.
enum SysItem {
  kSysQuit = 0,
  kSysTitle = 1,
  kSysConfig = 4,
  kSysClose = 5,
};

constexpr int kWindowColours = 3;

}  // namespace

void TMainForm::WinMenuClick(TMenuMan*, int item) {
  TMenuMan* menu = WinMenu.get();
  if (!menu) return;
  switch (item) {
    case kWinFastForward:
      if (player_->FastForward(false)) {
        sound_.StopVoice();
        sound_.StopWavAll();
        // Through the player, so that a save made now records no music.
        player_->StopBgm();
        player_->ClearDisplay();
        player_->Advance();
      }
      break;
    case kWinStatus:
      StatusPanel().Toggle();
      player_->RedrawMessageWindow();
      StatusPanel().Draw();
      break;
    case kWinColour:
      if (int16_t* reg = player_->FindRegister(shell::texts::WindowColourRegister())) {
        // The register is the script's: any value it left there steps back to colour 0.
        const int16_t next = static_cast<int16_t>(*reg + 1);
        *reg = next > 2 || next < 0 ? int16_t{0} : next;
        SetWindowColor(*reg);
        player_->RedrawMessageWindow();
      }
      break;
    case kWinBacklog:
      ShowBacklog();
      break;
    case kWinVoiceReplay:
      if (player_->ReplayVoice()) {
        player_->SetAutoMode(false);
        menu->SetItemOn(kWinAuto, false);
        menu->Draw();
      }
      break;
    case kWinAuto:
      // The toggle has already flipped the item.
      player_->SetAutoMode(menu->GetItemOn(kWinAuto));
      menu->Draw();
      RequestRedraw();
      break;
    case kWinSkip:
      // The mark follows the player's skip state through its window hook.
      player_->SetSkip(menu->GetItemOn(kWinSkip));
      break;
    case kWinSysMenu:
      OpenSysMenu();
      break;
    case kWinScore:
      OpenScore(false);
      break;
    case kWinQuickSave:
      if (Mode == kModeRecollection) break;
      SaveToSlot(save_slot::kQuickSaveSlot);
      WinMenu.SetItemEnabled(kWinQuickLoad, QuickSaveExists());
      WinMenu.Draw();
      break;
    case kWinQuickLoad:
      if (Mode == kModeRecollection) break;
      LoadGame(SaveFilePath(save_slot::kQuickSaveSlot));
      break;
    default:
      break;
  }
}

void TMainForm::WinMenuPaint(TMenuMan*) {
  // The window menu follows the player's clean picture of the moment.
  if (TMenuMan* menu = WinMenu.get()) menu->SetBackdrop(player_->bgSurface);
}

void TMainForm::PlayMenuSound(TMenuMan*, int code) {
  if (code == menu::kSoundClick) sound_.PlayStaticWav("click", 50);
  if (code == menu::kSoundFocus) sound_.PlayStaticWav("focus", 50);
}

void TMainForm::SetWindowColor(int colour) {
  if (colour < 0 || colour >= kWindowColours || !box_->CurrentLayout) return;
  box_->CurrentLayout->Frame = WindowImages[static_cast<std::size_t>(colour)];
}

void TMainForm::ShowBacklog() {
  WinMenuHidden = true;
  player_->ToggleBacklog();
}

void TMainForm::SysMenuClick(TMenuMan*, int item) {
  const bool known = (item >= kSysQuit && item <= kSysClose) || item == menu::kRightCancel;
  if (!known) return;
  CloseSysMenu(true);
  switch (item) {
    case kSysQuit:
      OpenDialog(dialog_banks::QuitDialogBank(), dialog_banks::kQuitKind, true);
      break;
    case kSysTitle:
      if (Mode == kModeRecollection) {
        // Back to the extras screen at once; Stop fires the script-end hook.
        WinMenu.SetLocked(true);
        SysMenu.SetLocked(true);
        player_->OnScriptEnd.Clear();
        player_->Stop();
        OpenExtra();
      } else {
        OpenDialog(dialog_banks::TitleDialogBank(), dialog_banks::kTitleKind, true);
      }
      break;
    case kSysSave:
      player_->FinishTyping();
      OpenSaveLoad(true);
      break;
    case kSysLoad:
      player_->FinishTyping();
      OpenSaveLoad(false);
      break;
    case kSysConfig:
      OpenConfig();
      break;
    default:  // close, or the right-click cancel: the menu is closed already
      break;
  }
}

void TMainForm::OpenSysMenu() {
  TMenuMan* menu = SysMenu.get();
  // Without its bank there is nothing to close it again: the game is not paused for it.
  if (!menu) return;
  WinMenu.SetVisible(false);
  if (Mode == kModeRecollection) menu->SetItemEnabled(kSysSave, false);
  if (Mode == kModeGame) menu->SetItemEnabled(kSysLoad, true);

  // The screen under the menu is kept in the menu's extra picture for the closing.
  if (menu->GetBaseImage() && SysMenuPicture) {
    TDIBUnit& picture = *SysMenuPicture;
    auto under = std::make_unique<TDIBUnit>();
    under->Create(picture.Width, picture.Height, 24);
    under->HotX = picture.HotX;
    under->HotY = picture.HotY;
    box_->GrabRect(
        under.get(), nullptr,
        {picture.HotX, picture.HotY, picture.HotX + picture.Width, picture.HotY + picture.Height});
    // The base holds the screen area with the menu's picture over it.
    box_->Blit(menu->GetBaseImage(), under.get(), 0, 0);
    box_->Blit(menu->GetBaseImage(), &picture, 0, 0);
    menu->Extra = std::move(under);
  } else if (TDIBUnit* part = menu->GetPartImage(0)) {
    auto under = std::make_unique<TDIBUnit>();
    under->Create(part->Width, part->Height, 24);
    under->HotX = part->HotX;
    under->HotY = part->HotY;
    box_->GrabRect(under.get(), nullptr,
                   {part->HotX, part->HotY, part->HotX + part->Width, part->HotY + part->Height});
    box_->Blit(nullptr, part, part->HotX, part->HotY);
    menu->Extra = std::move(under);
  } else {
    menu->Extra.reset();
  }

  SysMenu.SetVisible(true);
  SysMenu.SetEnabled(true);
  SysMenu.SetLocked(false);
  SysMenu.Draw();
  RequestRedraw();
  SavedPauseState = player_->paused;
  player_->SetPaused(true);
}

void TMainForm::CloseSysMenu(bool restore_picture) {
  TMenuMan* menu = SysMenu.get();
  // Never opened: nothing to close.
  if (!menu || !menu->Visible) return;
  if (restore_picture) {
    if (TDIBUnit* under = menu->Extra.get())
      box_->Blit(nullptr, under, under->HotX, under->HotY);
    else
      menu->DrawBase();
  }
  if (PlaysScenario(Mode)) {
    // Unpausing refreshes the player's hover before the saved value is put back.
    player_->SetPaused(false);
    if (player_->windowShown) {
      WinMenu.SetVisible(true);
      WinMenu.UpdateHover(LastMouseX, LastMouseY);
      WinMenu.Draw();
    }
  }
  player_->SetPaused(SavedPauseState);
  // It keeps its visible mark, so every later open and close works alike.
  SysMenu.SetEnabled(false);
  RequestRedraw();
}
