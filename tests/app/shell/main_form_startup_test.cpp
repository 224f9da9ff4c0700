// Start-up of the main window against a generated game: the order of the sound library's
// set-up, the player's hooks and settings, archives, layouts, menus and cursor; missing menu
// banks and cursor sets; the failures that stop start-up; and shutdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/shell/system_data.h"
#include "graphics/anim/bal.h"
#include "graphics/archive/arcload.h"
#include "graphics/text/txtlayout.h"
#include "platform/file_io.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/app/shell/main_form_fixture.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/menu_bank.h"
#include "tests/support/system_data_writer.h"

namespace shelltest {
namespace {

namespace texts = platform::texts;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::vector<std::string> LayoutNames(TDIBBox& box) {
  std::vector<std::string> names;
  for (int i = 0; i < box.LayoutCount(); ++i) names.push_back(box.GetLayout(i)->Name);
  return names;
}

TEST_F(MainFormTest, StartsInOrderAndEndsReadyInTheStartupMode) {
  Start();
  EXPECT_TRUE(F().Ready);
  EXPECT_EQ(F().Mode, TMainForm::kModeStartup);
  EXPECT_TRUE(F().Suspended);
  EXPECT_FALSE(F().InFrame);
  EXPECT_EQ(W().caption(), platform::SjisToUtf8(texts::GameCaption()));
  EXPECT_EQ(W().message_title(), platform::SjisToUtf8(texts::ApplicationTitle()));
  EXPECT_FALSE(W().IsShown());  // shown only after start-up

  // The sound library: engine, music, volumes and switches, then the two menu sounds.
  const std::string arc = (install() / "VX3.ARC").string();
  ASSERT_EQ(sound_.calls.size(), 10u);
  EXPECT_EQ(sound_.calls[0], "Init()");
  EXPECT_EQ(sound_.calls[1], "LoadWSM(" + (install() / "VX3.wsm").string() + ")");
  EXPECT_THAT(std::vector(sound_.calls.begin() + 2, sound_.calls.begin() + 8),
              ElementsAre("SetWSMVolume(70)", "SetWavVolume(70)", "SetVoiceVolume(70)",
                          "SetWSMEnabled(1)", "SetVoiceEnabled(1)", "SetWavEnabled(1)"));
  EXPECT_THAT(sound_.calls[8], StartsWith("LoadStaticWav(" + arc + ","));
  EXPECT_THAT(sound_.calls[8], HasSubstr(",click)"));
  EXPECT_THAT(sound_.calls[9], HasSubstr(",focus)"));

  // The player: its archives, settings and hooks.
  EXPECT_TRUE(P().scenarioArchive && P().scenarioArchive->HasDirectory);
  EXPECT_TRUE(P().cgArchive && P().cgArchive->HasDirectory);
  ASSERT_TRUE(P().graphicsArchive && P().graphicsArchive->HasDirectory);
  EXPECT_EQ(F().GraphicsArchive, P().graphicsArchive.get());
  EXPECT_EQ(P().voicePack, (install() / "VX3.VPK").string());
  EXPECT_NE(P().FindFlag(texts::RecollectionFlag()), nullptr);  // the name tables were read
  EXPECT_EQ(P().textSpeed, 1);
  EXPECT_EQ(P().autoWait, 30);
  for (bool bound :
       {P().OnPresent.Bound(), P().OnMainWindowChanged.Bound(), P().OnWindowShown.Bound(),
        P().OnWaitStart.Bound(), P().OnWaitEnd.Bound(), P().OnBacklogClosed.Bound(),
        P().OnWindowMenuShow.Bound(), P().OnHostCommand.Bound(), P().OnWindowDrawn.Bound(),
        P().OnReadSkipCancel.Bound(), P().OnScenarioLoaded.Bound(), P().OnLabelJump.Bound(),
        P().OnRegisterSet.Bound(), P().OnFlagSet.Bound()})
    EXPECT_TRUE(bound);
  EXPECT_FALSE(P().OnScriptEnd.Bound());  // bound by the game-mode switches
  EXPECT_EQ(P().readSkipStyle, 1);

  // The engine: the twelve layouts in order, in the stored face or the default one; frames
  // from the archive and from a loose file.
  EXPECT_THAT(LayoutNames(Box()),
              ElementsAre(texts::LayoutEvent(), texts::LayoutEventBlue(), texts::LayoutEventGreen(),
                          texts::LayoutEventName(), texts::LayoutEventBlueName(),
                          texts::LayoutEventGreenName(), texts::LayoutChoice(),
                          texts::LayoutChoiceFocused(), "History", texts::LayoutSettings(), "FileT",
                          "FileM"));
  EXPECT_EQ(F().FontName, texts::FaceGothic());
  EXPECT_EQ(F().FontIndex, 0);
  EXPECT_EQ(Box().GetLayout(11)->Font.Name, texts::FaceGothic());
  ASSERT_NE(F().WindowImages[0], nullptr);
  EXPECT_EQ(F().WindowImages[0]->Width, 800);
  EXPECT_EQ(F().WindowImages[1], nullptr);  // no blue frame in this game
  ASSERT_NE(Box().FindLayout(texts::LayoutChoice())->Frame, nullptr);
  EXPECT_EQ(Box().FindLayout(texts::LayoutChoice())->Frame->Width, 40);
  EXPECT_NE(Box().FindBAL("CURSOR"), nullptr);
  ASSERT_NE(F().StoreUnit, nullptr);
  EXPECT_EQ(F().StoreUnit->Name, "Store");

  // The menus: hidden and disabled, save and load off; the window menu's toggles.
  ASSERT_TRUE(F().SysMenu);
  EXPECT_FALSE(F().SysMenu.get()->Visible);
  EXPECT_FALSE(F().SysMenu.get()->Enabled);
  EXPECT_TRUE(F().SysMenu.get()->RightCancel);
  EXPECT_TRUE(F().SysMenu.get()->GetItemEnabled(0));
  EXPECT_FALSE(F().SysMenu.get()->GetItemEnabled(TMainForm::kSysSave));
  EXPECT_FALSE(F().SysMenu.get()->GetItemEnabled(TMainForm::kSysLoad));
  ASSERT_TRUE(F().WinMenu);
  TMenuMan& win = *F().WinMenu.get();
  EXPECT_FALSE(win.Visible);
  EXPECT_TRUE(win.Items[TMainForm::kWinAuto]->Toggle);
  EXPECT_TRUE(win.Items[TMainForm::kWinSkip]->Toggle);
  EXPECT_TRUE(win.GetItemEnabled(TMainForm::kWinVoiceReplay));
  EXPECT_FALSE(win.GetItemEnabled(TMainForm::kWinQuickSave));
  EXPECT_FALSE(win.GetItemEnabled(TMainForm::kWinQuickLoad));
  EXPECT_TRUE(W().recorded_messages().Messages().empty());
}

// The History screen's scroller comes from the graphics archive at start-up: its line
// arrows, slider and close item answer the player.
TEST_F(MainFormTest, TheHistoryScreensScrollerIsLoadedFromTheGraphicsArchive) {
  std::vector<testkit::MenuLayer> layers;
  for (const char* item : {"N_dw", "N_up", "SV_BAR", "NV_BAR", "N_close"})
    layers.push_back({item, testkit::SolidPicture(8, 8, 24, 700, 40, 0x808080)});
  data_.graphics.push_back({"data", "VscrBar.mbf", testkit::WriteMenuBank(layers)});
  Start();
  ASSERT_TRUE(P().backlogScroller);
  EXPECT_EQ(P().backlogScroller->GetItemCount(), 4);
  EXPECT_TRUE(P().backlogScroller->OnClick.Bound());
}

TEST_F(MainFormTest, StoredSettingsReachThePlayerAndTheEngine) {
  testkit::SystemDataWriter stored;
  stored.text_speed = 3;
  stored.skip_read_only = 1;
  stored.sound_off = 2 | 4;
  stored.music_volume = 12;
  stored.font_name = texts::FaceMincho();
  stored.text_edge = 1;
  stored.text_shadow = 0;
  stored.cg_seen = "\x05\x06";
  std::filesystem::create_directories(saves());
  std::ofstream(saves() / "VX3_X.SAV", std::ios::binary) << stored.Build();
  std::ofstream(saves() / "VX3_36.Sav", std::ios::binary) << "a quick save";
  Start();

  EXPECT_EQ(P().textSpeed, 3);
  EXPECT_EQ(P().autoTextSpeed, 3);
  EXPECT_THAT(sound_.calls, testing::Contains("SetWSMVolume(12)"));
  EXPECT_THAT(sound_.calls, testing::Contains("SetVoiceEnabled(0)"));
  EXPECT_THAT(sound_.calls, testing::Contains("SetWavEnabled(0)"));
  EXPECT_EQ(F().FontName, texts::FaceMincho());
  EXPECT_EQ(F().FontIndex, 1);
  EXPECT_EQ(Box().GetLayout(0)->Font.Name, texts::FaceMincho());
  EXPECT_EQ(Box().Edge, 1);
  EXPECT_EQ(Box().Shadow, 0);
  EXPECT_EQ(P().sysData.cgSeen[1], 6);
  EXPECT_FALSE(F().WinMenu.get()->GetItemEnabled(TMainForm::kWinVoiceReplay));
  EXPECT_TRUE(F().WinMenu.get()->GetItemEnabled(TMainForm::kWinQuickLoad));
  // The read-skip style is set first: the stored switch does not start skipping read text.
  EXPECT_TRUE(P().readOnlySkip);
  EXPECT_FALSE(P().skipThisFrame);
  EXPECT_NE(P().currentSpeed, 0);
}

TEST_F(MainFormTest, AFaceOutsideTheListFallsBackWithoutChangingTheStoredFace) {
  testkit::SystemDataWriter stored;
  stored.font_name = "Comic";
  std::filesystem::create_directories(saves());
  std::ofstream(saves() / "VX3_X.SAV", std::ios::binary) << stored.Build();
  Start();
  EXPECT_EQ(F().FontName, texts::FaceGothic());
  EXPECT_EQ(Box().GetLayout(0)->Font.Name, texts::FaceGothic());
  EXPECT_EQ(F().SystemData.FontFace(), "Comic");
  ASSERT_TRUE(F().SaveSystemData());
  auto parsed = shell::LoadSystemData(saves(), 1920, 1080);
  EXPECT_EQ(parsed.data.FontFace(), "Comic");
}

TEST_F(MainFormTest, MissingMenuBanksAndCursorLeaveNullMenusThatTakeNothing) {
  data_.with_menus = false;
  data_.with_cursor = false;
  StartGame();
  EXPECT_FALSE(F().SysMenu);
  EXPECT_FALSE(F().WinMenu);
  EXPECT_EQ(Box().FindBAL("CURSOR"), nullptr);
  EXPECT_FALSE(F().SysMenuPicture);
  // Every use of the missing menus does nothing; the click goes on to the player.
  F().SysMenu.SetVisible(true);
  F().WinMenu.SetItemEnabled(TMainForm::kWinQuickSave, true);
  F().WinMenu.Draw();
  F().OnMouseDown(platform::MouseButton::kLeft, platform::shift::kLeft, 5, 5);
  EXPECT_TRUE(P().clickPending);
  F().OnMouseMove(0, 7, 7);
  EXPECT_TRUE(P().hoverPending);
  EXPECT_TRUE(W().recorded_messages().Messages().empty());
}

TEST_F(MainFormTest, ADamagedCursorSetIsSkippedAndItsEntryClosed) {
  // A cursor entry without the part-set magic: read, found wanting, and its handle closed.
  data_.with_cursor = false;
  data_.Write(install(), saves(), config());
  {
    testkit::ArcgWriter graphics;
    const int folder = graphics.AddFolder("data");
    graphics.AddFile(folder, texts::ClickCursorSet().substr(5), "BAL1 not a set");
    std::ofstream(install() / "VX3.ARC", std::ios::binary) << graphics.Build();
  }
  MakeFormOnly();
  ASSERT_TRUE(F().Initialize());
  EXPECT_EQ(F().GraphicsArchive->Handle, platform::kNoFile);
  EXPECT_FALSE(F().SysMenu);
}

TEST_F(MainFormTest, NoConfiguredGameStopsStartupNamingTheSettingsFile) {
  MakeFormOnly();  // nothing written: no Install.ini
  EXPECT_FALSE(F().Initialize());
  EXPECT_FALSE(F().Ready);
  ASSERT_TRUE(F().Failure());
  EXPECT_EQ(F().Failure()->kind, shell::StartupFailure::Kind::kNotConfigured);
  EXPECT_EQ(F().Failure()->looked_for, config() / "Quellmarin" / "Install.ini");
  EXPECT_EQ(F().ExitCode(), shell::kExitCannotStart);
  EXPECT_TRUE(W().terminated());
  ASSERT_EQ(W().recorded_messages().Messages().size(), 1u);
  EXPECT_THAT(W().recorded_messages().MessagesUtf8()[0], HasSubstr("Install.ini"));
  // Handlers stay inert and nothing is written at the close.
  F().OnMouseDown(platform::MouseButton::kLeft, 0, 1, 1);
  EXPECT_FALSE(F().OnIdle());
  EXPECT_TRUE(F().OnCloseQuery());
  F().OnClose();
  EXPECT_FALSE(std::filesystem::exists(saves() / "VX3_X.SAV"));
}

TEST_F(MainFormTest, AMissingDataFileStopsStartupNamingTheFile) {
  data_.with_music = false;
  MakeForm();
  EXPECT_FALSE(F().Initialize());
  ASSERT_TRUE(F().Failure());
  EXPECT_EQ(F().Failure()->kind, shell::StartupFailure::Kind::kDataFileMissing);
  EXPECT_EQ(F().Failure()->looked_for, install() / "VX3.wsm");
  EXPECT_EQ(F().ExitCode(), shell::kExitCannotStart);
  EXPECT_TRUE(sound_.calls.empty());  // stopped before the sound library
}

TEST_F(MainFormTest, ADesktopBelow800x600StopsStartupWithItsMessage) {
  MakeForm({800, 599});
  EXPECT_FALSE(F().Initialize());
  EXPECT_THAT(W().recorded_messages().Messages(), ElementsAre(texts::DesktopTooSmall()));
  EXPECT_EQ(F().ExitCode(), shell::kExitCannotStart);
  EXPECT_TRUE(W().terminated());
}

TEST_F(MainFormTest, ClosingAsksThenWritesTheSystemDataWithThePlayersMarks) {
  StartGame();
  P().SetSkip(true);
  W().recorded_messages().QueueAnswer(false);
  EXPECT_FALSE(F().OnCloseQuery());  // Cancel keeps the window open, skipping off
  EXPECT_FALSE(P().skipMode);
  EXPECT_THAT(W().recorded_messages().Messages(), ElementsAre(texts::QuitQuestion()));
  EXPECT_TRUE(F().OnCloseQuery());  // OK

  F().QuitConfirmed = true;  // the quit dialog confirmed: no more question
  W().recorded_messages().Clear();
  EXPECT_TRUE(F().OnCloseQuery());
  EXPECT_TRUE(W().recorded_messages().Messages().empty());

  P().sysData.readText[7] = 0x42;
  P().readOnlySkip = true;
  F().OnClose();
  auto parsed = shell::LoadSystemData(saves(), 1920, 1080);
  EXPECT_EQ(parsed.source, shell::SystemDataSource::kWhole);
  EXPECT_EQ(parsed.data.ReadText[7], 0x42);
  EXPECT_EQ(parsed.data.SkipReadOnly, 1);
}

TEST_F(MainFormTest, TheFormGoesBeforeThePlayerAndTheEngine) {
  StartGame();
  // A window colour exchanged frames: each layout gets its own frame back.
  tagTXTLAYOUT* red = Box().FindLayout(texts::LayoutEvent());
  tagTXTLAYOUT* blue = Box().FindLayout(texts::LayoutEventBlue());
  std::swap(red->Frame, blue->Frame);
  form_.reset();
  EXPECT_EQ(gScnPlay, nullptr);
  EXPECT_EQ(gDIBBox, nullptr);
}

}  // namespace
}  // namespace shelltest
