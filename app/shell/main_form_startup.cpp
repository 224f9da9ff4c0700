// Construction and start-up: engine and player, the game's folders and data files, the system
// data, the sound library, the player's hooks and settings, the archives, fonts and the twelve
// text layouts, menu sounds, the two menus and the cursor, in that order.
#include <algorithm>
#include <iostream>
#include <system_error>

#include "app/screens/save_panel.h"
#include "app/screens/score.h"
#include "app/screens/status.h"
#include "app/screens/task.h"
#include "app/shell/game_folders.h"
#include "app/shell/main_form.h"
#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/game_strings.h"
#include "platform/message_sink.h"
#include "platform/settings.h"
#include "platform/text_encoding.h"
#include "platform/window/game_window.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace texts = platform::texts;

namespace {

constexpr const char* kSystemMenuBank = "data\\SysMenu.mbf";
constexpr const char* kWindowMenuBank = "data\\WinMenu.mbf";
constexpr const char* kBacklogScrollerBank = "Data\\VscrBar.mbf";
// These are entry names inside the graphics archive, not files on disk; LoadMenuSounds registers
// them as "click" and "focus", the names PlayMenuSound plays by.
constexpr const char* kClickSound = "SE\\A1_19288";
constexpr const char* kFocusSound = "SE\\A1_19290";

std::string HostPath(const std::filesystem::path& path) {
  return path.string();
}

}  // namespace

// The engine and the player are first made in Initialize. The destructor tests box_, player_ and
// Ready, so a form whose start-up stopped halfway can still be destroyed.
TMainForm::TMainForm(const TMainFormHost& host)
    : window_(host.window), sound_(host.sound), movie_(host.movie), drives_(host.drives) {}

// False means that CheckDesktop or FindGame has already told the player, set the exit code and
// asked the window to terminate; Ready then stays unset. The order carries dependencies:
// SaveFolder from FindGame serves LoadSettings, the settings serve the sound, player and font
// steps, and the graphics archive must be open before MakeLayouts, LoadMenuSounds and LoadCursor
// look things up in it.
bool TMainForm::Initialize() {
  if (!StartEngineAndPlayer()) return false;
  if (!CheckDesktop()) return false;
  FontList = {texts::FaceGothic(), texts::FaceMincho()};
  if (!FindGame()) return false;
  LoadSettings();
  StartSound();
  BindPlayer();
  OpenArchives();
  ChooseFontFace();
  SetUpBoxFont(*box_, FontName);
  MakeLayouts();
  SetTextDrawing();
  // No configuration menu yet; the stored marks go into the player.
  shell::CopyMarksToPlayer(
      SystemData, {std::span(player_->sysData.voiceOff), std::span(player_->sysData.cgSeen),
                   std::span(player_->sysData.scenarioRead), std::span(player_->sysData.readText)});
  LoadMenuSounds();
  LoadSysMenu();
  LoadWinMenu();
  LoadCursor();
  FinishInitialize();
  return true;
}

void TMainForm::Show() {
  window_.Show();
  FormShow();
}

bool TMainForm::StartEngineAndPlayer() {
  box_ = &GetDIBBox();
  box_->CreateScreen(kScreenWidth, kScreenHeight);
  box_->SetMMX(true);
  player_ = &GetScnPlay();
  player_->InitScreen();
  player_->BindSound(&sound_);
  InFrame = true;
  Suspended = true;
  window_.SetCaption(platform::SjisToUtf8(texts::GameCaption()));
  window_.SetMessageTitle(platform::SjisToUtf8(texts::ApplicationTitle()));
  return true;
}

// A desktop of exactly kScreenWidth by kScreenHeight passes. The size read here is also what
// LoadSettings hands to LoadSystemData, so this step must come before it.
bool TMainForm::CheckDesktop() {
  ReadScreenSize();
  if (ScreenWidth >= kScreenWidth && ScreenHeight >= kScreenHeight) return true;
  FailWithMessage(texts::DesktopTooSmall());
  return false;
}

bool TMainForm::FindGame() {
  const std::filesystem::path settings_file = platform::SettingsFolder() / "Install.ini";
  auto folders = shell::GameFoldersFromSettings(platform::ReadInstallSettings(), settings_file);
  if (auto* failure = std::get_if<shell::StartupFailure>(&folders)) {
    Fail(*failure);
    return false;
  }
  InstallFolder = std::get<shell::GameFolders>(folders).install;
  SaveFolder = std::get<shell::GameFolders>(folders).save;
  // Loose files of the game (frame images, voices named by path) are found from here.
  std::error_code ec;
  // The error_code form does not throw, so a refused change of folder does not stop start-up; the
  // data files are still located through InstallFolder, but FrameImage's loose files go by the
  // current folder.
  std::filesystem::current_path(InstallFolder, ec);
  WinMenuHidden = false;
  QuitConfirmed = false;

  auto files = shell::DataFileLocator(InstallFolder, drives_).LocateDataFiles();
  if (auto* failure = std::get_if<shell::StartupFailure>(&files)) {
    Fail(*failure);
    return false;
  }
  Files = std::get<shell::DataFiles>(files);
  return true;
}

void TMainForm::LoadSettings() {
  SystemData = shell::LoadSystemData(SaveFolder, ScreenWidth, ScreenHeight).data;
}

void TMainForm::StartSound() {
  // The library's answers are not examined: without an engine the game runs silent.
  sound_.Init(&window_);
  sound_.LoadWSM(HostPath(Files.music).c_str());
  sound_.SetWSMVolume(SystemData.MusicVolume);
  sound_.SetWavVolume(SystemData.EffectVolume);
  sound_.SetVoiceVolume(SystemData.VoiceVolume);
  sound_.SetWSMEnabled(SystemData.MusicOn() ? 1 : 0);
  sound_.SetVoiceEnabled(SystemData.VoicesOn() ? 1 : 0);
  sound_.SetWavEnabled(SystemData.EffectsOn() ? 1 : 0);
}

// Every hook carries this form's address, so the form has to live as long as the player can call
// back; its destructor destroys the player. SystemData must be loaded by now.
void TMainForm::BindPlayer() {
  TScnPlay& p = *player_;
  p.OnPresent = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::PresentScreen>(this);
  p.SetTextSpeed(SystemData.TextSpeed);
  // One stored setting drives both speeds: auto play gets the same TextSpeed as ordinary text.
  p.SetAutoTextSpeed(SystemData.TextSpeed);
  p.SetAutoWait(SystemData.AutoWait);
  p.SetSpareWait(SystemData.SpareWait);
  p.SetTransitionMode(SystemData.TransitionMode);
  p.OnMainWindowChanged = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::SyncWinMenu>(this);
  p.OnWindowShown = TScnHook<void(bool)>::Bind<&TMainForm::ShowWinMenuInGame>(this);
  p.OnWaitStart = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::EnableWinMenuItems>(this);
  p.OnWaitEnd = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::DisableWinMenuItems>(this);
  p.OnBacklogClosed = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::ReshowWinMenu>(this);
  p.OnWindowMenuShow = TScnHook<void(bool)>::Bind<&TMainForm::TrackWindowVisibility>(this);
  p.OnHostCommand = TScnHook<int(const std::string&)>::Bind<&TMainForm::RunSystemCommand>(this);
  p.OnWindowDrawn = TScnHook<void(TScnPlay*)>::Bind<&TMainForm::SyncAutoSkipMarks>(this);
  p.OnReadSkipCancel = TScnHook<void(int)>::Bind<&TMainForm::IgnoreSkipCancel>(this);
  p.OnScenarioLoaded =
      TScnHook<int(const std::string&)>::Bind<&TMainForm::UpdateSkipAvailable>(this);
  p.OnLabelJump = TScnHook<int(const std::string&)>::Bind<&TMainForm::IgnoreLabelJump>(this);
  p.OnRegisterSet = TScnHook<void(int32_t)>::Bind<&TMainForm::IgnoreRegisterSet>(this);
  p.OnFlagSet = TScnHook<void(int32_t)>::Bind<&TMainForm::IgnoreFlagSet>(this);
  // The style first: applied under the player's first style, the stored switch would start
  // skipping read text by itself.
  p.readSkipStyle = 1;
  p.SetSkipReadOnly(SystemData.SkipReadOnly != 0);
}

void TMainForm::OpenArchives() {
  // The open results are not examined: later look-ups in an archive that did not open fail
  // and are reported by the archive reader.
  TScnPlay& p = *player_;
  p.installFolder = InstallFolder;
  p.scenarioArchive = std::make_unique<TArcLoad>();
  p.scenarioArchive->OpenArchive(HostPath(Files.scenario_archive));
  p.LoadNameTables();
  p.cgArchive = std::make_unique<TArcLoad>();
  p.cgArchive->OpenArchive(HostPath(Files.picture_archive));
  p.graphicsArchive = std::make_unique<TArcLoad>();
  p.graphicsArchive->OpenArchive(HostPath(Files.graphics_archive));
  // This pointer is borrowed: the player owns the archive. FrameImage, LoadMenuSounds and
  // LoadCursor use it, so replacing graphicsArchive in the player without renewing it here would
  // leave it dangling.
  GraphicsArchive = p.graphicsArchive.get();
  p.SetVoicePack(HostPath(Files.voice_pack));
  // The History screen's scroll bar, line arrows and close item.
  p.LoadBacklogScroller(kBacklogScrollerBank);
}

// FontName ends as a member of FontList and FontIndex as its place there. With the two faces set
// by Initialize, a stored Mincho gives index 1, while an unknown name falls back to Gothic and
// index 0.
void TMainForm::ChooseFontFace() {
  FontName = std::string(SystemData.FontFace());
  auto it = std::find(FontList.begin(), FontList.end(), FontName);
  if (it == FontList.end()) {
    // The stored face is left as it is until the configuration screen stores another.
    FontName = texts::FaceGothic();
    it = std::find(FontList.begin(), FontList.end(), FontName);
    if (it == FontList.end()) it = FontList.insert(FontList.end(), FontName);
  }
  FontIndex = static_cast<int>(it - FontList.begin());
}

// The image is sought in three places in turn: among those the engine has loaded, then under the
// DATA folder name in the graphics archive, then as a loose file of that same path, relative to
// the current folder.
TDIBUnit* TMainForm::FrameImage(std::string_view name) {
  if (TDIBUnit* loaded = box_->FindImage(name)) return loaded;
  const std::string path = "DATA\\" + std::string(name);
  if (GraphicsArchive && GraphicsArchive->IndexOf(path) >= 0) {
    TDIBUnit* image = box_->LoadImageFromHandle(GraphicsArchive->Handle, name);
    GraphicsArchive->Detach();  // the loader closed the handle
    return image;
  }
  return box_->LoadImageFile(path);
}

void TMainForm::MakeLayouts() {
  MakeStartupLayouts(*box_, FontName, [this](std::string_view name) { return FrameImage(name); });
  const std::string* names[] = {&texts::LayoutEvent(), &texts::LayoutEventBlue(),
                                &texts::LayoutEventGreen()};
  // WindowImages sets the number of rounds, so it may not have more entries than names. The frames
  // noted here are what the destructor puts back into these layouts; a layout that is not found
  // leaves a null.
  for (std::size_t i = 0; i < WindowImages.size(); ++i) {
    tagTXTLAYOUT* layout = box_->FindLayout(*names[i]);
    WindowImages[i] = layout ? layout->Frame : nullptr;
  }
}

void TMainForm::SetTextDrawing() {
  // A failed probe is written into SystemData, so it is also saved at close and stays in force in
  // later runs until something clears it. GlyphMode is the inverse of the flag: NoGlyphOutline 1
  // gives GlyphMode 0.
  if (!box_->ProbeGlyphOutline()) SystemData.NoGlyphOutline = 1;
  box_->GlyphMode = SystemData.NoGlyphOutline == 0 ? 1 : 0;
  box_->Edge = SystemData.TextEdge != 0 ? 1 : 0;
  box_->Shadow = SystemData.TextShadow != 0 ? 1 : 0;
}

void TMainForm::LoadMenuSounds() {
  if (!GraphicsArchive) return;
  for (auto [entry, name] : {std::pair{kClickSound, "click"}, std::pair{kFocusSound, "focus"}}) {
    // Opening serves to find the entry's offset and size, which are read after Close. An entry
    // that cannot be opened is skipped and the other sound is still tried.
    if (!GraphicsArchive->Open(entry)) continue;
    GraphicsArchive->Close();
    // The library opens the archive itself.
    sound_.LoadStaticWav(GraphicsArchive->Path.c_str(),
                         static_cast<int32_t>(GraphicsArchive->EntryOffset),
                         static_cast<int32_t>(GraphicsArchive->EntrySize), name);
  }
}

void TMainForm::LoadSysMenu() {
  SysMenu = FormMenu(player_->LoadMenu(kSystemMenuBank));
  if (TMenuMan* menu = SysMenu.get()) {
    menu->OnClick = TMenuValueEvent::Bind<&TMainForm::SysMenuClick>(this);
    menu->RightCancel = 1;
    menu->OnSound = TMenuValueEvent::Bind<&TMainForm::PlayMenuSound>(this);
    if (TDIBUnit* base = menu->GetBaseImage()) {
      // The menu's own picture is kept; the menu draws over a blank base of its size, which
      // opening the menu fills with the screen under it.
      SysMenuPicture = base->Clone();
      SysMenuBase = std::make_unique<TDIBUnit>();
      SysMenuBase->Create(base->Width, base->Height, 24);
      SysMenuBase->HotX = base->HotX;
      SysMenuBase->HotY = base->HotY;
      // The menu gets a bare pointer while the form owns the picture, so SysMenuBase must outlive
      // the menu; the destructor resets SysMenu first.
      menu->SetBaseImage(SysMenuBase.get());
    }
  }
  SysMenu.SetVisible(false);
  SysMenu.SetEnabled(false);
  SysMenu.SetItemEnabled(kSysSave, false);
  SysMenu.SetItemEnabled(kSysLoad, false);
}

void TMainForm::LoadWinMenu() {
  WinMenu = FormMenu(player_->LoadMenu(kWindowMenuBank));
  if (TMenuMan* menu = WinMenu.get()) {
    menu->OnClick = TMenuValueEvent::Bind<&TMainForm::WinMenuClick>(this);
    menu->OnPaint = TMenuNotifyEvent::Bind<&TMainForm::WinMenuPaint>(this);
    menu->OnSound = TMenuValueEvent::Bind<&TMainForm::PlayMenuSound>(this);
    // The menu is left without a base picture and gets the player's bgSurface as its backdrop,
    // which WinMenuPaint hands over again at each paint.
    menu->SetBaseImage(nullptr);
    menu->SetBackdrop(player_->bgSurface);
  }
  WinMenu.SetVisible(false);
  WinMenu.SetItemToggle(kWinAuto, true);
  WinMenu.SetItemToggle(kWinSkip, true);
  WinMenu.SetItemEnabled(kWinVoiceReplay, SystemData.VoicesOn());
  WinMenu.SetItemEnabled(kWinQuickSave, false);
  // Off only for now: FinishInitialize sets it again from QuickSaveExists.
  WinMenu.SetItemEnabled(kWinQuickLoad, false);
}

void TMainForm::LoadCursor() {
  // A missing cursor set is skipped: the player then shows no click cursors.
  if (!GraphicsArchive || GraphicsArchive->IndexOf(texts::ClickCursorSet()) < 0) return;
  // The handle is copied so that it can still be tested after LoadBAL. Closing it a second time
  // could hit another file that has since been given the same handle value.
  const platform::FileHandle handle = GraphicsArchive->Handle;
  box_->LoadBAL(handle, "CURSOR", GraphicsArchive->EntrySize);
  // The set closes the handle once it has read it; a damaged one leaves it open.
  if (platform::FileIsOpen(handle))
    GraphicsArchive->Close();
  else
    GraphicsArchive->Detach();
}

// Ready comes last, after the panels, the store surface and the window handler. OnCloseQuery,
// OnClose and the destructor go by it: a form that never got here closes without asking and
// without writing system data, so a failed start does not overwrite the stored settings.
void TMainForm::FinishInitialize() {
  FrameTime = platform::NowMs();
  FrameDeadline = 0;
  Mode = kModeStartup;
  DisplaySwitching = false;
  Suspended = true;
  InFrame = false;
  SavePanel = std::make_unique<TSavePanel>(*this, SaveFolder);
  StoreUnit = box_->NewSurface(kScreenWidth, kScreenHeight, "Store");
  WinMenu.SetItemEnabled(kWinQuickLoad, QuickSaveExists());
  // Both accessors create their object on first use, so these lines also build the status panel
  // and the score screen.
  StatusPanel().Init();
  ScoreScreen().Reset();
  window_.SetHandler(this);
  Ready = true;
}

// This does return, so the caller must still stop start-up by returning false itself.
void TMainForm::Fail(const shell::StartupFailure& failure) {
  failure_ = failure;
  shell::ReportStartupFailure(failure, std::cerr);
  exit_code_ = shell::kExitCannotStart;
  window_.Terminate();
}

// Unlike Fail, this leaves failure_ alone, as there is no file to name. The text must be
// Shift-JIS: it is converted for the terminal and passed to the message box unconverted.
void TMainForm::FailWithMessage(const std::string& sjis_text) {
  std::cerr << "vx3: " << platform::SjisToUtf8(sjis_text) << std::endl;
  platform::ShowMessage(sjis_text);
  exit_code_ = shell::kExitCannotStart;
  window_.Terminate();
}
