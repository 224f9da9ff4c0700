// The game-mode switches: to the title, into a new or a loaded game, to the extras screen and
// its recollection scenes, the opening movie, and the save/load panel and the score screen
// over the game. Each decides the next mode and the one to go back to, the locks of the two
// menus, the player's pause, the screen object and the script-end hook; the hook is unbound
// before every stop of the player, because Stop fires it.
#include "app/movie/movie_player.h"
#include "app/screens/extras.h"
#include "app/screens/save_panel.h"
#include "app/screens/score.h"
#include "app/screens/title.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_texts.h"
#include "platform/file_io.h"
#include "platform/game_strings.h"
#include "platform/message_sink.h"
#include "platform/text_encoding.h"
#include "platform/window/game_window.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr const char* kNewGameScenario = "NewGame";

}  // namespace

void TMainForm::GoToTitle() {
  ShowBusyCursor();
  SysMenu.SetLocked(true);
  WinMenu.SetLocked(true);
  ApplyBgmSetting();
  if (SavePanel) SavePanel->Close();
  player_->OnScriptEnd.Clear();
  player_->Stop();
  ReplaceScreenObject(std::make_unique<TTitle>(*this));
  ScreenObject->Start();
  Mode = kModeTitle;
  RestoreCursor();
}

void TMainForm::ReturnToTitle() {
  GoToTitle();
}

void TMainForm::NewGame() {
  ReplaceScreenObject(nullptr);
  EnableGameItems();
  if (uint8_t* flag = player_->FindFlag(platform::texts::RecollectionFlag())) *flag = 0;
  StartScenario(kNewGameScenario);
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndGame>(this);
  Mode = kModeGame;
  // The menus stay locked from the title: the window menu unlocks itself when the message
  // window first shows.
}

void TMainForm::StartScenario(const std::string& name) {
  WinMenuHidden = false;
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndGame>(this);
  player_->ResetAndStart(name);
}

bool TMainForm::LoadGame(const std::filesystem::path& path) {
  // A file that would not load is refused before the running game is stopped.
  if (!player_->CanLoadFile(path)) {
    platform::ShowMessage(shell::texts::SaveNotLoaded());
    // The panel closed itself to load: the screen it covered comes back.
    if (Mode == kModeSaveLoad && !SavePanelOpen()) CloseSaveLoad();
    return false;
  }
  sound_.StopWSM();
  player_->OnScriptEnd.Clear();
  player_->Stop();
  const bool loaded = player_->LoadFromFile(path);
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndGame>(this);
  Mode = kModeGame;
  ReplaceScreenObject(nullptr);
  if (uint8_t* flag = player_->FindFlag(platform::texts::RecollectionFlag())) *flag = 0;
  player_->SetPaused(false);
  EnableGameItems();
  WinMenu.SetLocked(false);
  SysMenu.SetLocked(false);
  if (player_->windowShown) ShowWinMenuAtPointer();
  return loaded;
}

void TMainForm::EnableGameItems() {
  WinMenu.SetItemEnabled(kWinQuickSave, true);
  WinMenu.SetItemEnabled(kWinScore, true);
  WinMenu.SetItemEnabled(kWinQuickLoad, QuickSaveExists());
  SysMenu.SetItemEnabled(kSysSave, true);
}

void TMainForm::OpenExtra() {
  ReplaceScreenObject(std::make_unique<TExtra>(*this));
  ScreenObject->Start();
  Mode = kModeExtras;
}

void TMainForm::PlayRecollection(const std::string& name) {
  ReplaceScreenObject(nullptr);
  Mode = kModeRecollection;
  ApplyBgmSetting();
  player_->OnScriptEnd = TScnHook<void(int)>::Bind<&TMainForm::EndRecollection>(this);
  // A recollection is not the reader's game: nothing of it is saved or scored.
  WinMenu.SetItemEnabled(kWinQuickSave, false);
  WinMenu.SetItemEnabled(kWinScore, false);
  WinMenu.SetItemEnabled(kWinQuickLoad, false);
  SysMenu.SetItemEnabled(kSysSave, false);
  WinMenu.SetLocked(false);
  SysMenu.SetLocked(false);
  player_->ResetAndStart(name);
}

void TMainForm::EndRecollection(int) {
  WinMenu.SetLocked(true);
  SysMenu.SetLocked(true);
  player_->OnScriptEnd.Clear();
  player_->Stop();
  OpenExtra();
}

bool TMainForm::PlayOpeningMovie(bool tell_player) {
  const std::filesystem::path movie = LocateMovie();
  if (movie.empty() || !StartMovie(movie)) {
    if (tell_player) {
      const std::string name =
          movie.empty() ? std::string(shell::kOpeningMovieName) : movie.filename().string();
      const std::string& why =
          movie.empty() ? platform::texts::FileNotFound() : platform::texts::FileCannotOpen();
      platform::ShowMessage(why + platform::Utf8ToSjis(name));
    }
    return false;
  }
  PanelReturnMode = Mode;
  Mode = kModeMovie;
  player_->SetSkip(false);
  MoviePauseState = player_->paused;
  player_->SetPaused(true);
  return true;
}

void TMainForm::ApplyBgmSetting() {
  sound_.SetWSMEnabled(SystemData.MusicOn() ? 1 : 0);
}

std::filesystem::path TMainForm::LocateMovie() const {
  if (!Files.movie.empty() && platform::FileExists(Files.movie)) return Files.movie;
  return shell::DataFileLocator(InstallFolder, drives_)
      .LocateFile(shell::kOpeningMovieName)
      .value_or(std::filesystem::path());
}

void TMainForm::OpenSaveLoad(bool save) {
  // Without the panel nothing could close it again.
  if (!SavePanel) return;
  ShowBusyCursor();
  if (PlaysScenario(Mode)) {
    player_->SetPaused(true);
    player_->CaptureScreen();  // what the save's thumbnail is made from
  }
  StoreScreen(false);
  PanelReturnMode = Mode;
  Mode = kModeSaveLoad;
  if (PlaysScenario(PanelReturnMode)) {
    WinMenu.SetLocked(true);
    SysMenu.SetLocked(true);
  }
  ScreenObjectSetInactive(true);
  SavePanel->Open(save);
  RestoreCursor();
  // A panel that did not open gives the screen back at once (the panel opens even without
  // its banks, drawing nothing, so that Esc and a right click still close it).
  if (!SavePanel->IsOpen()) CloseSaveLoad();
}

void TMainForm::CloseSaveLoad() {
  RestoreScreen(false);
  if (PlaysScenario(PanelReturnMode)) {
    WinMenu.SetLocked(false);
    SysMenu.SetLocked(false);
    player_->SetPaused(SavedPauseState);
  }
  Mode = PanelReturnMode;
  ScreenObjectSetInactive(false);
  RequestRedraw();
}

void TMainForm::OpenScore(bool blank) {
  player_->SetPaused(true);
  PanelReturnMode = Mode;
  Mode = kModeScore;
  WinMenu.SetLocked(true);
  SysMenu.SetLocked(true);
  ShowBusyCursor();
  StoreScreen(false);
  ScoreScreen().Show(blank);
  RequestRedraw();
  RestoreCursor();
}

void TMainForm::CloseScore() {
  RestoreScreen(false);
  // A recollection gets its scene back as the game does.
  if (PlaysScenario(PanelReturnMode)) {
    WinMenu.SetLocked(false);
    SysMenu.SetLocked(false);
    if (player_->windowShown) ShowWinMenuAtPointer();
    player_->SetPaused(false);
    player_->Present();
  }
  Mode = PanelReturnMode;
  ScreenObjectSetInactive(false);
  RequestRedraw();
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

void TMainForm::ShowWinMenuAtPointer() {
  WinMenu.SetVisible(true);
  WinMenu.UpdateHover(LastMouseX, LastMouseY);
  WinMenu.Draw();
  RequestRedraw();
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
