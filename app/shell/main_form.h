// TMainForm: the game's main window. It brings every subsystem to life in a fixed order at
// start-up, runs one frame each time the window's event loop goes idle (paced to 33 ms),
// switches the display between a window and full screen, routes the player's input to the
// receivers that lie over the game and then to the scenario player, and shuts everything down
// in order. The screens below it (app/screens) see it only as their ScreenHost.
//
// The class is split by concern: main_form_startup.cpp (construction and start-up),
// main_form_frames.cpp (the frame loop, presentation and the display modes),
// main_form_input.cpp (input routing), main_form_shutdown.cpp (closing and destruction),
// main_form_modes.cpp (the game-mode switches), main_form_menus.cpp (the window menu and the
// system menu), main_form_dialogs.cpp (yes/no dialogs and overlay menus),
// main_form_hooks.cpp (the scenario player's hooks), main_form_host_commands.cpp (the
// script's host commands), main_form_screens.cpp (the screen object, the panels and the
// stored picture), main_form_saves.cpp (the quick and automatic saves) and
// main_form_config.cpp (the configuration screen; its clicks in main_form_config_click.cpp).
//
// The drawing engine and the scenario player are the program's singletons (GetDIBBox,
// GetScnPlay): the form creates them at start-up and destroys them last.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/screen_host.h"
#include "app/shell/data_files.h"
#include "app/shell/form_menu.h"
#include "app/shell/startup_failure.h"
#include "app/shell/system_data.h"
#include "platform/window/window_handler.h"

class TArcLoad;
class TDIBBox;
class TSavePanel;
class TScore;
class TStatus;
class TTask;
class TDIBUnit;
class TScnPlay;
class TSoundLibrary;
namespace platform {
class GameWindow;
class OpticalDrives;
}  // namespace platform
namespace movie {
class MoviePlayer;
}

// What the main window runs on: the program hands it the real services, tests their twins.
// Everything must outlive the form.
struct TMainFormHost {
  platform::GameWindow& window;
  TSoundLibrary& sound;
  movie::MoviePlayer& movie;
  const platform::OpticalDrives& drives;
};

// A named overlay menu; the list owns the menu.
struct tagMenuMan {
  std::string Name;
  FormMenu Menu;
};

class TMainForm final : public platform::WindowHandler, public ScreenHost {
 public:
  // What the window shows, and so where a frame and the input go (Mode). The values stay as
  // they have always been; the numbers between them are not used.
  enum FormMode : int {
    kModeNone = 0,
    kModeMovie = 1,
    kModeTitle = 2,
    kModeGame = 4,
    kModeExtras = 5,
    kModeStartup = 6,
    kModeSaveLoad = 10,
    kModeConfig = 11,
    kModeDialog = 12,
    kModeRecollection = 13,
    kModeScore = 16,
  };
  // The game and a recollection: the modes in which a scenario plays, which a panel over them
  // pauses and whose menus it locks.
  static bool PlaysScenario(FormMode mode) {
    return mode == kModeGame || mode == kModeRecollection;
  }

  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  static constexpr uint32_t kFrameMs = 33;
  // Alt+Enter blocks input this long after switching the display.
  static constexpr uint32_t kDisplayToggleBlockMs = 1000;

  // Items of the window menu and the system menu that the form sets.
  static constexpr int kWinVoiceReplay = 4;
  static constexpr int kWinAuto = 5;
  static constexpr int kWinSkip = 6;
  static constexpr int kWinScore = 8;
  static constexpr int kWinQuickSave = 9;
  static constexpr int kWinQuickLoad = 10;
  static constexpr int kSysSave = 2;
  static constexpr int kSysLoad = 3;

  // ---------------------------------------------------------------------------------------
  // Fields, in the form's order (null, false, 0 and empty until set).
  // ---------------------------------------------------------------------------------------
  std::vector<tagMenuMan> OverlayMenus;  // offered the mouse in list order
  std::unique_ptr<TTask> ScreenObject;   // the title or extras screen; null in the game modes
  bool FastForwardPossible = false;
  bool Ready = false;      // start-up completed; most handlers do nothing until then
  bool Suspended = false;  // no frames run
  bool InFrame = false;    // a frame runs; clicks arriving meanwhile are dropped
  bool WinMenuHidden = false;
  bool DialogPauseState = false;
  bool DialogStoredScreen = false;
  // Deactivations still to come from the program's own display switches (one each).
  int DisplaySwitching = 0;
  bool QuitConfirmed = false;
  shell::DataFiles Files;  // the located data files (their host paths)
  std::filesystem::path InstallFolder;
  std::filesystem::path SaveFolder;
  TDIBUnit* StoreUnit = nullptr;  // "Store", owned by the engine
  std::vector<std::string> FontList;
  std::string FontName;
  std::string EditFontName;
  int FontIndex = 0;
  bool FontChanged = false;
  TArcLoad* GraphicsArchive = nullptr;  // owned by the scenario player
  int DialogKind = 0;
  std::array<TDIBUnit*, 3> WindowImages{};  // frames of the three message-window colours
  std::unique_ptr<TSavePanel> SavePanel;    // made at start-up, kept to the end
  std::unique_ptr<TStatus> Status;          // made at start-up
  std::unique_ptr<TScore> Score;            // made at start-up or on first use (ScoreScreen)
  FormMenu SysMenu;
  FormMenu WinMenu;
  TMenuMan* ConfigMenu = nullptr;  // owned through the overlay list
  FormMenu DialogMenu;
  std::unique_ptr<TDIBUnit> SysMenuPicture;
  std::unique_ptr<TDIBUnit> SysMenuBase;
  bool SavedPauseState = false;
  bool MoviePauseState = false;  // the player's pause before the opening movie
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  bool FullScreen = false;
  FormMode Mode = kModeNone;
  FormMode PanelReturnMode = kModeNone;   // what a panel or the score screen gives back
  FormMode DialogReturnMode = kModeNone;  // what a dialog gives back
  uint32_t FrameTime = 0;
  uint32_t FrameDeadline = 0;
  tagSYSTEMDATA SystemData;
  int LastMouseX = 0;
  int LastMouseY = 0;
  platform::ShiftState LastShift = 0;

  explicit TMainForm(const TMainFormHost& host);
  // The destroy handler: what the form owns goes first, then the player and the engine.
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // ---------------------------------------------------------------------------------------
  // Start-up (main_form_startup.cpp)
  // ---------------------------------------------------------------------------------------

  // The whole start-up, in order. False when it stopped: the player was told why (message box
  // and standard error), the window is told to terminate, and ExitCode says how to end.
  bool Initialize();
  // Shows the window and lets the frames run (the form's show handler).
  void Show();
  void FormShow() { Suspended = false; }
  // Why start-up stopped, when it stopped for a missing game or data file.
  const std::optional<shell::StartupFailure>& Failure() const { return failure_; }
  // 0 after a normal run; shell::kExitCannotStart when start-up stopped.
  int ExitCode() const { return exit_code_; }

  // What the screens work with.
  TScnPlay& Player() const override { return *player_; }
  TDIBBox& Box() const override { return *box_; }
  TSoundLibrary& Sound() const override { return sound_; }
  platform::GameWindow& Window() const { return window_; }
  // SaveFolder + "VX3_<slot>.Sav" (slot 36 is the quick save, 37-40 the automatic saves).
  std::filesystem::path SaveFilePath(int slot) const override;
  // The score object, made on first use.
  TScore& ScoreScreen() override;
  // The status panel, made on first use.
  TStatus& StatusPanel();

  // ---------------------------------------------------------------------------------------
  // Frame loop and display modes (main_form_frames.cpp)
  // ---------------------------------------------------------------------------------------

  // The idle handler: one frame, then the wait for the frame's 33 ms (filled with extra
  // scenario steps while skipping). Answers false (wait for an event) while suspended.
  bool OnIdle() override;
  void RunFrame();
  // Bound to the player's present hook: the back buffer's changed part to the window.
  void PresentScreen(TScnPlay* sender);
  // An exposed window: the whole back buffer, once start-up has finished.
  void OnPaint() override;
  // The step of mode 6, the first frame after the window was shown.
  void FinishStartup();
  void EnterFullScreen();
  void EnterWindowMode();
  void OnActivate() override;
  void OnDeactivate() override;

  // ---------------------------------------------------------------------------------------
  // Input routing (main_form_input.cpp). Receivers are asked in a fixed order; the first
  // that takes an event ends it, and what nobody takes goes to the scenario player.
  // ---------------------------------------------------------------------------------------

  void OnKeyDown(int key, platform::ShiftState shift) override;
  void OnKeyUp(int key, platform::ShiftState shift) override;
  void OnMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;
  void OnMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;
  void OnMouseMove(platform::ShiftState shift, int x, int y) override;
  void OnWheelUp(platform::ShiftState shift, int x, int y) override;
  void OnWheelDown(platform::ShiftState shift, int x, int y) override;
  void OnDoubleClick() override;

  // ---------------------------------------------------------------------------------------
  // Shutdown (main_form_shutdown.cpp)
  // ---------------------------------------------------------------------------------------

  // Asks "ゲームを終了します。" unless the quit dialog confirmed it; skip mode goes off.
  bool OnCloseQuery() override;
  // The desktop gets its own display mode back and the system data is written.
  void OnClose() override;
  // Writes the system data with the player's marks; false when it could not be written.
  bool SaveSystemData() override;

  // ---------------------------------------------------------------------------------------
  // Game-mode switches (main_form_modes.cpp)
  // ---------------------------------------------------------------------------------------

  void GoToTitle();
  void UpdateTitle() {}
  void NewGame() override;
  void StartScenario(const std::string& name);
  // Bound to the player's script-end hook during a game.
  void EndGame(int value);
  bool StartMovie(const std::filesystem::path& path);
  bool IsMoviePlaying();
  void CloseMovie();
  // The player presents the whole picture at its next step.
  void RequestRedraw();
  void ShowBusyCursor();
  void RestoreCursor();
  bool QuickSaveExists() const override;

  // ---------------------------------------------------------------------------------------
  // Menus, dialogs, panels, screens and hooks
  // ---------------------------------------------------------------------------------------

  // Hooks bound into the scenario player at start-up.
  void SyncWinMenu(TScnPlay* sender);
  void ShowWinMenuInGame(bool shown);
  void EnableWinMenuItems(TScnPlay* sender);
  void DisableWinMenuItems(TScnPlay* sender);
  void ReshowWinMenu(TScnPlay* sender);
  void TrackWindowVisibility(bool show);
  int RunSystemCommand(const std::string& command);
  void SyncAutoSkipMarks(TScnPlay* sender);
  void IgnoreSkipCancel(int value);
  int UpdateSkipAvailable(const std::string& file);
  int IgnoreLabelJump(const std::string& label);
  void IgnoreRegisterSet(int32_t index);
  void IgnoreFlagSet(int32_t index);

  // The window menu and the system menu.
  void SysMenuClick(TMenuMan* sender, int item);
  void WinMenuClick(TMenuMan* sender, int item);
  void WinMenuPaint(TMenuMan* sender);
  void PlayMenuSound(TMenuMan* sender, int code) override;
  void SetWindowColor(int colour);
  void ShowBacklog();
  void OpenSysMenu();
  void CloseSysMenu(bool restore_picture);

  // Modal yes/no dialogs ("終了ダイアログ.mbf" kind 1, "タイトルダイアログ.mbf" kind 2).
  // A bank the graphics archive lacks opens nothing and changes no mode.
  void OpenDialog(const std::string& bank, int kind, bool store_screen) override;
  void DialogClick(TMenuMan* sender, int item);
  void CloseDialog();

  // Named overlay menus that get the mouse after the screen object and the save panel. Add
  // replaces the menu of an element of that name or appends one; it answers the menu.
  TMenuMan* AddOverlayMenu(const std::string& name, FormMenu menu);
  bool RemoveOverlayMenu(const std::string& name);

  // The whole picture to the player's "Fade" surface (true) or the form's "Store" (false),
  // and back.
  void StoreScreen(bool into_player);
  void RestoreScreen(bool from_player);

  // Game-mode switches (see also main_form_modes.cpp).
  void ReturnToTitle() override;
  // Into the game from a save file. A file that would not load is refused before anything
  // stops: false, with a message, and the mode and the game as they were.
  bool LoadGame(const std::filesystem::path& path) override;
  void OpenExtra() override;
  void PlayRecollection(const std::string& name) override;
  void EndRecollection(int value);
  // Plays the opening movie over the current screen; false when it cannot be found or does
  // not start. With tell_player set, a movie that does not play is reported as a missing or
  // unreadable file is.
  bool PlayOpeningMovie(bool tell_player) override;
  void ApplyBgmSetting() override;
  // A panel that does not open gives the covered screen back at once.
  void OpenSaveLoad(bool save) override;
  void CloseSaveLoad() override;
  void OpenScore(bool blank) override;
  void CloseScore();

  // The screen object is replaced here; the old one is freed once the handler that asked
  // for the change has returned (a screen may replace itself from its own click).
  void ReplaceScreenObject(std::unique_ptr<TTask> next);
  // Frees what was retired, once no window event or frame is being handled (each calls it
  // as it returns).
  void FreeRetired();

  // The configuration screen (main_form_config.cpp; its clicks in main_form_config_click.cpp).
  void OpenConfig() override;
  void ConfigClick(TMenuMan* sender, int item);
  void ConfigPaint(TMenuMan* sender);
  void DrawFontSample();
  void CloseConfig();
  // After every display switch (Alt+Enter and focus changes too): the configuration's screen
  // marks show where the display is, and the menu is redrawn when nothing covers it.
  void MarkDisplayMode();

  // Routing to the save/load panel and the screen object: whether each is there and
  // whether it took an event.
  bool SavePanelOpen() const;
  bool SavePanelKeyDown(int& key, platform::ShiftState shift);
  bool SavePanelMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y);
  bool SavePanelMouseMove(platform::ShiftState shift, int x, int y);
  void SavePanelDblClick();
  bool HasScreenObject() const;
  bool ScreenObjectMouseDown(platform::MouseButton button, platform::ShiftState shift, int x,
                             int y);
  bool ScreenObjectMouseMove(platform::ShiftState shift, int x, int y);
  void ScreenObjectSetInactive(bool inactive);
  void ScreenObjectPaint();

 private:
  // Start-up's steps, in order (main_form_startup.cpp).
  bool StartEngineAndPlayer();
  bool CheckDesktop();
  bool FindGame();
  void LoadSettings();
  void StartSound();
  void BindPlayer();
  void OpenArchives();
  void ChooseFontFace();
  void MakeLayouts();
  void SetTextDrawing();
  void LoadMenuSounds();
  void LoadSysMenu();
  void LoadWinMenu();
  void LoadCursor();
  void FinishInitialize();
  TDIBUnit* FrameImage(std::string_view name);
  // Stops start-up: tells the player and terminates the window.
  void Fail(const shell::StartupFailure& failure);
  void FailWithMessage(const std::string& sjis_text);
  // The movie's end or skip: back to the extras screen, the recollection or the game.
  void ReturnFromMovie();
  // The opening movie's file: as located at start-up, else in the install folder or on a
  // disc; empty when there is none.
  std::filesystem::path LocateMovie() const;
  // Saves the game into slot's file; a write that fails leaves the old file and says so.
  bool SaveToSlot(int slot);
  // The automatic slot (37-40) that the next auto-save writes.
  int AutoSaveSlot() const;
  // The window menu back over the game: visible, its hover refreshed at the last pointer
  // position, drawn, and the picture presented at the next step.
  void ShowWinMenuAtPointer();
  // Game items of the two menus after a new game or a load.
  void EnableGameItems();
  // The window's current screen size into ScreenWidth and ScreenHeight.
  void ReadScreenSize();
  // After a display switch: the size, the mode and its stored setting, and the marks.
  void RecordDisplayMode(bool full_screen);

  // The configuration click's steps (main_form_config_click.cpp), in the order the click
  // tries them; each but the last answers whether the item was its own.

  // The items that leave the screen: back, the title dialog, the save and load panels.
  bool LeaveConfigBy(std::string_view name);
  // A two-item setting: the clicked item marked on and the setting applied.
  bool FlipConfigSwitch(TMenuMan& menu, std::string_view name);
  bool PickTextSpeed(TMenuMan& menu, std::string_view name);
  // The font face one up or down the list, shown in the sample; applied when the screen closes.
  bool StepFontFace(std::string_view name);
  // An item of the wait and volume groups, by its number after the group's prefix.
  void PickNumberedItem(TMenuMan& menu, std::string_view name);

  // Frees what was retired once the outermost window event or frame returns.
  class EventScope {
   public:
    explicit EventScope(TMainForm& form) : form_(form) { ++form_.event_depth_; }
    ~EventScope() {
      if (--form_.event_depth_ == 0) form_.FreeRetired();
    }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

   private:
    TMainForm& form_;
  };

  platform::GameWindow& window_;
  TSoundLibrary& sound_;
  movie::MoviePlayer& movie_;
  const platform::OpticalDrives& drives_;
  TDIBBox* box_ = nullptr;
  TScnPlay* player_ = nullptr;
  std::optional<shell::StartupFailure> failure_;
  int exit_code_ = 0;
  std::vector<std::unique_ptr<TTask>> retired_screens_;
  int event_depth_ = 0;
};
