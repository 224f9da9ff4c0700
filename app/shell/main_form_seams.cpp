// Operations of the window menu, the system menu, dialogs, the save/load panel, the score
// screen, the screen objects and the scenario player's hooks. The frame loop, start-up and
// input routing call them with their final signatures; until those screens are built each
// does nothing, or answers what means "nothing there" or "not taken". The work on each screen
// replaces its stubs here (and moves them into that screen's own files).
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

// --- the score screen ---
void TMainForm::OpenScore(bool) {}
void TMainForm::CloseScore() {}

// --- the save/load panel: none yet, so it is never open and takes nothing ---
bool TMainForm::SavePanelOpen() const {
  return false;
}
bool TMainForm::SavePanelKeyDown(int&, platform::ShiftState) {
  return false;
}
bool TMainForm::SavePanelMouseDown(platform::MouseButton, platform::ShiftState, int, int) {
  return false;
}
bool TMainForm::SavePanelMouseMove(platform::ShiftState, int, int) {
  return false;
}
void TMainForm::SavePanelDblClick() {}

// --- the screen object (title or extras): none yet ---
bool TMainForm::HasScreenObject() const {
  return false;
}
bool TMainForm::ScreenObjectMouseDown(platform::MouseButton, platform::ShiftState, int, int) {
  return false;
}
bool TMainForm::ScreenObjectMouseMove(platform::ShiftState, int, int) {
  return false;
}
void TMainForm::ScreenObjectSetInactive(bool) {}
void TMainForm::ScreenObjectPaint() {}

void TMainForm::ShowTitleScreen() {
  // The title screen object is made and started here (before the mode is set) once it
  // exists. Until then the title's "new game" is taken at once, so the program plays the
  // game from its start, and again from its start when it ends.
  NewGame();
}
