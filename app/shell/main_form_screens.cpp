// What lies over the game besides menus: the screen object (title or extras), the save/load
// panel, the status panel and the score screen; the whole picture kept while one of them is
// open; and the screens retired from their own handlers, freed once those have returned.
#include "app/screens/save_panel.h"
#include "app/screens/score.h"
#include "app/screens/status.h"
#include "app/screens/task.h"
#include "app/shell/main_form.h"
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

void TMainForm::ReplaceScreenObject(std::unique_ptr<TTask> next) {
  if (ScreenObject) retired_screens_.push_back(std::move(ScreenObject));
  ScreenObject = std::move(next);
}

void TMainForm::FreeRetired() {
  // A screen method may still be on the stack until the outermost event returns.
  if (event_depth_ == 0) retired_screens_.clear();
}

TScore& TMainForm::ScoreScreen() {
  if (!Score) Score = std::make_unique<TScore>(*player_);
  return *Score;
}

TStatus& TMainForm::StatusPanel() {
  if (!Status) Status = std::make_unique<TStatus>(*player_);
  return *Status;
}

void TMainForm::StoreScreen(bool into_player) {
  box_->Blit(into_player ? player_->fadeSurface : StoreUnit, nullptr, 0, 0);
}

void TMainForm::RestoreScreen(bool from_player) {
  box_->Blit(nullptr, from_player ? player_->fadeSurface : StoreUnit, 0, 0);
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
