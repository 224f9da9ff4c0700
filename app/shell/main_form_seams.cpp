// Operations of the window menu, the system menu, dialogs, the save/load panel, the score
// screen, the screen objects and the scenario player's hooks. The frame loop, start-up and
// input routing call them with their final signatures; until those screens are built each
// does nothing, or answers what means "nothing there" or "not taken". The work on each screen
// replaces its stubs here (and moves them into that screen's own files).
#include "app/screens/save_panel.h"
#include "app/screens/score.h"
#include "app/screens/task.h"
#include "app/shell/main_form.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

// --- hooks of the scenario player ---
void TMainForm::SyncWinMenu(TScnPlay*) {}
void TMainForm::ShowWinMenuInGame(bool) {}
void TMainForm::EnableWinMenuItems(TScnPlay*) {}
void TMainForm::DisableWinMenuItems(TScnPlay*) {}
void TMainForm::ReshowWinMenu(TScnPlay*) {}
void TMainForm::TrackWindowVisibility(bool) {}
int TMainForm::RunSystemCommand(const std::string&) {
  return 0;
}
void TMainForm::SyncAutoSkipMarks(TScnPlay*) {}
void TMainForm::IgnoreSkipCancel(int) {}
int TMainForm::UpdateSkipAvailable(const std::string&) {
  return 0;
}
int TMainForm::IgnoreLabelJump(const std::string&) {
  return 0;
}
void TMainForm::IgnoreRegisterSet(int32_t) {}
void TMainForm::IgnoreFlagSet(int32_t) {}

// --- menu events ---
void TMainForm::SysMenuClick(TMenuMan*, int) {}
void TMainForm::WinMenuClick(TMenuMan*, int) {}

void TMainForm::WinMenuPaint(TMenuMan*) {
  // The window menu follows the player's clean picture of the moment.
  if (TMenuMan* menu = WinMenu.get()) menu->SetBackdrop(player_->bgSurface);
}

void TMainForm::PlayMenuSound(TMenuMan*, int code) {
  if (code == menu::kSoundClick) sound_.PlayStaticWav("click", 50);
  if (code == menu::kSoundFocus) sound_.PlayStaticWav("focus", 50);
}

void TMainForm::SetWindowColor(int) {}
void TMainForm::ShowBacklog() {}
void TMainForm::OpenSysMenu() {}
void TMainForm::CloseSysMenu(bool) {}

// --- dialogs and overlay menus ---
void TMainForm::OpenDialog(const std::string&, int, bool) {}
void TMainForm::DialogClick(TMenuMan*, int) {}
void TMainForm::CloseDialog() {}
TMenuMan* TMainForm::AddOverlayMenu(const std::string& name, FormMenu menu) {
  for (tagMenuMan& overlay : OverlayMenus)
    if (overlay.Name == name) {
      // The old menu is freed (later, when it is busy) as the new one takes its place.
      overlay.Menu = std::move(menu);
      return overlay.Menu.get();
    }
  OverlayMenus.push_back({name, std::move(menu)});
  return OverlayMenus.back().Menu.get();
}
bool TMainForm::RemoveOverlayMenu(const std::string& name) {
  for (auto it = OverlayMenus.begin(); it != OverlayMenus.end(); ++it)
    if (it->Name == name) {
      OverlayMenus.erase(it);  // frees the menu; the elements after it keep their order
      return true;
    }
  return false;
}
void TMainForm::StoreScreen(bool) {}
void TMainForm::RestoreScreen(bool) {}

// --- mode switches not built yet ---
void TMainForm::ReturnToTitle() {
  GoToTitle();
}
bool TMainForm::LoadGame(const std::filesystem::path&) {
  return false;
}
void TMainForm::OpenExtra() {}
void TMainForm::PlayRecollection(const std::string&) {}
void TMainForm::EndRecollection(int) {}
void TMainForm::PlayOpeningMovie() {}
void TMainForm::ApplyBgmSetting() {}
void TMainForm::OpenSaveLoad(bool) {}
void TMainForm::CloseSaveLoad() {}
void TMainForm::OpenScore(bool) {}
void TMainForm::CloseScore() {}

void TMainForm::ReplaceScreenObject(std::unique_ptr<TTask> next) {
  if (ScreenObject) retired_screens_.push_back(std::move(ScreenObject));
  ScreenObject = std::move(next);
}

void TMainForm::FreeRetired() {
  retired_screens_.clear();
}

TScore& TMainForm::ScoreScreen() {
  if (!Score) Score = std::make_unique<TScore>(*player_);
  return *Score;
}

// --- routing to the save/load panel ---
bool TMainForm::SavePanelOpen() const {
  return SavePanel && SavePanel->IsOpen();
}
bool TMainForm::SavePanelKeyDown(int& key, platform::ShiftState shift) {
  return SavePanel && SavePanel->KeyDown(this, key, shift);
}
bool TMainForm::SavePanelMouseDown(platform::MouseButton button, platform::ShiftState shift, int x,
                                   int y) {
  return SavePanel && SavePanel->MouseDown(this, button, shift, x, y);
}
bool TMainForm::SavePanelMouseMove(platform::ShiftState shift, int x, int y) {
  return SavePanel && SavePanel->MouseMove(this, shift, x, y);
}
void TMainForm::SavePanelDblClick() {
  if (SavePanel) SavePanel->DblClick();
}

// --- routing to the screen object (title or extras) ---
bool TMainForm::HasScreenObject() const {
  return ScreenObject != nullptr;
}
bool TMainForm::ScreenObjectMouseDown(platform::MouseButton button, platform::ShiftState shift,
                                      int x, int y) {
  return ScreenObject && ScreenObject->MouseDown(this, button, shift, x, y);
}
bool TMainForm::ScreenObjectMouseMove(platform::ShiftState shift, int x, int y) {
  return ScreenObject && ScreenObject->MouseMove(this, shift, x, y);
}
void TMainForm::ScreenObjectSetInactive(bool inactive) {
  if (ScreenObject) ScreenObject->SetInactive(inactive);
}
void TMainForm::ScreenObjectPaint() {
  if (ScreenObject) ScreenObject->Paint();
}

void TMainForm::ShowTitleScreen() {
  // The title screen object is made and started here (before the mode is set) once it
  // exists. Until then the title's "new game" is taken at once, so the program plays the
  // game from its start, and again from its start when it ends.
  NewGame();
}
