// The game-mode switches built so far: to the title and into a new game, the end of a game,
// the opening movie's start and end, and the small services every switch uses.
#include "app/movie/movie_player.h"
#include "app/shell/main_form.h"
#include "platform/file_io.h"
#include "platform/game_path.h"
#include "platform/game_strings.h"
#include "platform/window/game_window.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kQuickSaveSlot = 36;
constexpr const char* kNewGameScenario = "NewGame";

}  // namespace

void TMainForm::GoToTitle() {
  ShowBusyCursor();
  SysMenu.SetLocked(true);
  WinMenu.SetLocked(true);
  sound_.SetWSMEnabled(SystemData.MusicOn() ? 1 : 0);
  // The save/load panel is closed here once it exists.
  // Stop fires the script-end hook: unbind it first.
  player_->OnScriptEnd.Clear();
  player_->Stop();
  Mode = kModeTitle;
  RestoreCursor();
  ShowTitleScreen();
}

void TMainForm::NewGame() {
  // The screen object is destroyed here once screens exist.
  WinMenu.SetItemEnabled(kWinQuickSave, true);
  WinMenu.SetItemEnabled(kWinScore, true);
  WinMenu.SetItemEnabled(kWinQuickLoad, QuickSaveExists());
  SysMenu.SetItemEnabled(kSysSave, true);
  if (uint8_t* flag = player_->FindFlag(platform::texts::RecollectionFlag())) *flag = 0;
  StartScenario(kNewGameScenario);
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndGame>(this);
  Mode = kModeGame;
}

void TMainForm::StartScenario(const std::string& name) {
  WinMenuHidden = false;
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndGame>(this);
  player_->ResetAndStart(name);
}

void TMainForm::EndGame(int) {
  GoToTitle();
}

bool TMainForm::StartMovie(const std::filesystem::path& path) {
  const bool started = movie_.PlayMovie(path);
  if (started) WinMenu.SetVisible(false);
  return started;
}

bool TMainForm::IsMoviePlaying() {
  return movie_.PollMovie();
}

void TMainForm::CloseMovie() {
  movie_.StopMovie();
  WinMenu.SetVisible(true);
}

void TMainForm::RequestRedraw() {
  player_->dirty = true;
}

void TMainForm::ShowBusyCursor() {
  window_.SetCursorShape(platform::CursorShape::kBusy);
}

void TMainForm::RestoreCursor() {
  // The game cursor has no picture of its own: the standard pointer stands for it too.
  window_.SetCursorShape(platform::CursorShape::kArrow);
}

std::filesystem::path TMainForm::SaveFilePath(int slot) const {
  const std::string name = "VX3_" + std::to_string(slot) + ".Sav";
  return platform::ResolveGamePath(SaveFolder, name).value_or(SaveFolder / name);
}

bool TMainForm::QuickSaveExists() const {
  return platform::FileExists(SaveFilePath(kQuickSaveSlot));
}
