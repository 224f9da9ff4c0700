// The configuration screen: the stored settings shown as marks, clicks by item name changing
// the system data record, the scenario player and the sound library at once, the font face
// applied on closing, and the mode, pause and menu locks it takes and gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/screens/dialog_banks.h"
#include "app/screens/task.h"
#include "app/screens/title.h"
#include "graphics/text/font.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "tests/app/shell/game_modes_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"

namespace shelltest {
namespace {

using platform::texts::Sjis;
namespace vk = platform::vk;

// Where the bank puts its items (item i at x 4 i) and how an item looks when on.
constexpr int kItemRow = 560;
constexpr uint32_t kOnColour = 0xF0F0F0;

// Every item the screen knows, plus one numbered name whose number is no number; the screen
// items have a picture for their on state.
std::string ConfigBank() {
  std::vector<std::string> names = {
      "Back",        "Title",      "select_01",  "select_02",  "select_03",   "skip_01",
      "skip_02",     "speed_01",   "speed_02",   "speed_03",   "speed_04",    "font_dw",
      "font_up",     "sound_on",   "sound_off",  "effect1_on", "effect1_off", "effect2_on",
      "effect2_off", "effect3_01", "effect3_02", "CUR_N",      "CUR_S",       "screen_01",
      "screen_02",   "wait_xx"};
  for (const char* prefix : {"wait_", "sound_", "effect1_", "effect2_"})
    for (int n = 1; n <= 10; ++n)
      names.push_back(prefix + std::string(n < 10 ? "0" : "") + std::to_string(n));
  std::vector<testkit::MenuLayer> layers;
  int x = 0;
  for (const std::string& name : names) {
    layers.push_back({"N_" + name, testkit::SolidPicture(4, 4, 24, x, kItemRow, 0x808080)});
    if (name.starts_with("screen_"))
      layers.push_back({"S_" + name, testkit::SolidPicture(4, 4, 24, x, kItemRow, kOnColour)});
    x += 4;
  }
  return testkit::WriteMenuBank(layers);
}

// A screen object that records what the form tells it.
struct RecordingTask final : TTask {
  bool MouseMove(void*, platform::ShiftState, int x, int y) override {
    moves.push_back({x, y});
    return false;
  }
  std::vector<std::pair<int, int>> moves;
};

class ConfigScreenTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    data_.pictures.push_back({"SYS", Sjis("コンフィグ"),
                              testkit::WriteBmp(testkit::SolidPicture(8, 8, 24, 0, 0, 0x404040))});
    data_.graphics.push_back({"data", dialog_banks::TitleDialogBank(), YesNoBank()});
  }
  void WithBank() { data_.graphics.push_back({"Data", Sjis("コンフィグ.mbf"), ConfigBank()}); }

  TMenuMan& Menu() { return *F().ConfigMenu; }
  void Click(std::string_view name) {
    const int item = Menu().FindItem(name);
    ASSERT_GE(item, 0) << name;
    F().ConfigClick(nullptr, item);
  }
  // The items marked on, in the bank's order.
  std::vector<std::string> On() {
    std::vector<std::string> on;
    for (int i = 0; i < Menu().GetItemCount(); ++i)
      if (Menu().GetItemOn(i)) on.push_back(Menu().GetItemName(i));
    return on;
  }
  // The game's menus as the message window leaves them: usable.
  void UnlockMenus() {
    F().WinMenu.SetLocked(false);
    F().SysMenu.SetLocked(false);
  }
  bool IsOn(std::string_view name) { return Menu().GetItemOn(Menu().FindItem(name)); }
  // A click through the form, as the player makes it: the pointer there, then the press.
  void Press(int x, int y) {
    F().OnMouseMove(0, x, y + 1);
    F().OnMouseMove(0, x, y);
    F().OnMouseDown(platform::MouseButton::kLeft, platform::shift::kLeft, x, y);
  }
  void PressItem(std::string_view name) { Press(4 * Menu().FindItem(name) + 1, kItemRow + 1); }
  // The dialog's buttons: 0 OK, 1 cancel.
  void PressDialog(int item) { Press(8 + 16 * item, 8); }
  uint32_t Rgb(int x, int y) {
    const uint8_t* p = Box().PixelAt(Box().BackBuffer.get(), x, y);
    return p ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) : 0xFFFFFFFFu;
  }
  uint32_t ItemShown(std::string_view name) {
    return Rgb(4 * Menu().FindItem(name) + 1, kItemRow + 1);
  }
  bool Locked() { return F().WinMenu.get()->Locked && F().SysMenu.get()->Locked; }
  bool Unlocked() { return !F().WinMenu.get()->Locked && !F().SysMenu.get()->Locked; }
  // Something was drawn inside the layout's rectangle.
  bool SampleDrawn(const tagTXTLAYOUT& layout) {
    for (int y = layout.Bounds.Top; y < layout.Bounds.Bottom; ++y)
      for (int x = layout.Bounds.Left; x < layout.Bounds.Right; ++x)
        if (const uint8_t* p = Box().PixelAt(Box().BackBuffer.get(), x, y);
            p && (p[0] | p[1] | p[2]))
          return true;
    return false;
  }
  int Calls(const std::string& call) {
    return static_cast<int>(std::count(sound_.calls.begin(), sound_.calls.end(), call));
  }
};

TEST_F(ConfigScreenTest, OpensOverTheGameWithTheStoredSettingsMarked) {
  struct Case {
    const char* name;
    uint8_t speed, transition, sound_off, cursor;
    uint16_t wait, music, effects, voices;
    bool skip, full_screen;
    std::vector<std::string> on;
  };
  const Case cases[] = {
      {"waits and volumes at their tops, values without an item",
       5,
       7,
       tagSYSTEMDATA::kMusicOff | tagSYSTEMDATA::kEffectsOff,
       1,
       85,
       99,
       0,
       50,
       true,
       false,
       {"skip_01", "sound_off", "effect1_off", "effect2_on", "CUR_N", "screen_01", "wait_08",
        "sound_10", "effect1_01", "effect2_05"}},
      {"the lowest values",
       0,
       0,
       tagSYSTEMDATA::kVoicesOff,
       0,
       0,
       10,
       11,
       98,
       false,
       true,
       {"skip_02", "speed_04", "sound_on", "effect1_on", "effect2_off", "effect3_02", "CUR_S",
        "screen_02", "wait_01", "sound_01", "effect1_02", "effect2_09"}},
      {"speed 3 and the faster transitions",
       3,
       1,
       0,
       0,
       70,
       70,
       70,
       70,
       false,
       false,
       {"skip_02", "speed_01", "sound_on", "effect1_on", "effect2_on", "effect3_01", "CUR_S",
        "screen_01", "wait_08", "sound_07", "effect1_07", "effect2_07"}},
  };
  WithBank();
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagSYSTEMDATA& d = F().SystemData;
    d.TextSpeed = c.speed;
    d.TransitionMode = c.transition;
    d.SoundOff = c.sound_off;
    d.StandardCursor = c.cursor;
    d.AutoWait = c.wait;
    d.MusicVolume = c.music;
    d.EffectVolume = c.effects;
    d.VoiceVolume = c.voices;
    P().readOnlySkip = c.skip;
    F().FullScreen = c.full_screen;
    F().SavedPauseState = false;
    UnlockMenus();

    F().OpenConfig();
    ASSERT_NE(F().ConfigMenu, nullptr);
    EXPECT_EQ(On(), c.on);
    EXPECT_EQ(F().Mode, TMainForm::kModeConfig);
    EXPECT_EQ(F().PanelReturnMode, TMainForm::kModeGame);
    EXPECT_TRUE(P().paused);
    EXPECT_TRUE(Locked());
    ASSERT_EQ(F().OverlayMenus.size(), 1u);
    EXPECT_EQ(F().OverlayMenus[0].Name, Sjis("コンフィグ"));
    EXPECT_FALSE(Menu().GetItemEnabled(Menu().FindItem("select_02")));
    EXPECT_FALSE(Menu().GetItemEnabled(Menu().FindItem("select_03")));
    EXPECT_TRUE(Menu().GetItemEnabled(Menu().FindItem("select_01")));
    EXPECT_TRUE(Menu().RightCancel);

    // A second opening changes nothing.
    TMenuMan* open = F().ConfigMenu;
    F().OpenConfig();
    EXPECT_EQ(F().ConfigMenu, open);
    EXPECT_EQ(F().PanelReturnMode, TMainForm::kModeGame);

    Click("Back");
    EXPECT_EQ(F().ConfigMenu, nullptr);
    EXPECT_TRUE(F().OverlayMenus.empty());
    EXPECT_EQ(F().Mode, TMainForm::kModeGame);
    EXPECT_FALSE(P().paused);
    EXPECT_TRUE(Unlocked());
  }
}

TEST_F(ConfigScreenTest, ClicksChangeTheRecordThePlayerAndTheSoundLibraryAndReopenShowsThem) {
  WithBank();
  StartGame();
  tagSYSTEMDATA& d = F().SystemData;
  d.TextSpeed = 5;
  d.AutoWait = 85;
  d.MusicVolume = 99;
  d.StandardCursor = 1;
  F().OpenConfig();
  sound_.calls.clear();

  // A stored speed without an item is repaired by the first speed click.
  Click("speed_01");
  EXPECT_EQ(d.TextSpeed, 3);
  EXPECT_EQ(P().textSpeed, 3);
  EXPECT_EQ(P().autoTextSpeed, 3);
  Click("speed_03");
  EXPECT_EQ(d.TextSpeed, 1);
  EXPECT_EQ(P().textSpeed, 1);
  EXPECT_FALSE(IsOn("speed_01"));
  EXPECT_TRUE(IsOn("speed_03"));

  Click("wait_03");
  EXPECT_EQ(d.AutoWait, 20);
  EXPECT_EQ(P().autoWait, 20);
  EXPECT_FALSE(IsOn("wait_08"));
  EXPECT_TRUE(IsOn("wait_03"));
  // A number that is none switches the whole group off and keeps the value.
  Click("wait_xx");
  EXPECT_EQ(d.AutoWait, 20);
  for (int n = 1; n <= 10; ++n)
    EXPECT_FALSE(IsOn("wait_" + std::string(n < 10 ? "0" : "") + std::to_string(n)));

  Click("sound_01");
  EXPECT_EQ(d.MusicVolume, 0);
  Click("effect1_10");
  EXPECT_EQ(d.EffectVolume, 99);
  Click("effect2_04");
  EXPECT_EQ(d.VoiceVolume, 33);
  EXPECT_EQ(Calls("SetWSMVolume(0)"), 1);
  EXPECT_EQ(Calls("SetWavVolume(99)"), 1);
  EXPECT_EQ(Calls("SetVoiceVolume(33)"), 1);

  // The switches are no volumes: "sound_off" leaves the volume items alone.
  Click("sound_off");
  Click("effect1_off");
  Click("effect2_off");
  EXPECT_EQ(d.SoundOff,
            tagSYSTEMDATA::kMusicOff | tagSYSTEMDATA::kEffectsOff | tagSYSTEMDATA::kVoicesOff);
  EXPECT_TRUE(IsOn("sound_01"));
  EXPECT_FALSE(IsOn("sound_on"));
  Click("effect2_on");
  EXPECT_EQ(d.SoundOff, tagSYSTEMDATA::kMusicOff | tagSYSTEMDATA::kEffectsOff);
  EXPECT_EQ(Calls("SetWSMEnabled(0)"), 1);
  EXPECT_EQ(Calls("SetWavEnabled(0)"), 1);
  EXPECT_EQ(Calls("SetVoiceEnabled(0)"), 1);
  EXPECT_EQ(Calls("SetVoiceEnabled(1)"), 1);

  Click("effect3_01");
  EXPECT_EQ(d.TransitionMode, 1);
  EXPECT_EQ(P().transitionMode, 1);
  Click("skip_01");
  EXPECT_TRUE(P().readOnlySkip);
  Click("CUR_S");
  EXPECT_EQ(d.StandardCursor, 0);
  EXPECT_EQ(W().cursor_shape(), platform::CursorShape::kArrow);

  // The right-click cancel closes the screen; the voice replay follows the voice switch.
  F().WinMenu.SetItemEnabled(TMainForm::kWinVoiceReplay, false);
  F().ConfigClick(nullptr, menu::kRightCancel);
  EXPECT_EQ(F().ConfigMenu, nullptr);
  EXPECT_TRUE(F().WinMenu.get()->GetItemEnabled(TMainForm::kWinVoiceReplay));

  F().OpenConfig();
  EXPECT_EQ(On(), (std::vector<std::string>{"skip_01", "speed_03", "sound_off", "effect1_off",
                                            "effect2_on", "effect3_01", "CUR_S", "screen_01",
                                            "wait_03", "sound_01", "effect1_10", "effect2_04"}));
}

TEST_F(ConfigScreenTest, FontButtonsStopAtTheEndsAndTheFaceIsAppliedOnClosing) {
  WithBank();
  StartGame();
  ASSERT_EQ(F().FontList.size(), 2u);
  ASSERT_EQ(F().FontName, platform::texts::FaceGothic());
  tagTXTLAYOUT* sample = Box().FindLayout(platform::texts::LayoutSettings());
  ASSERT_NE(sample, nullptr);

  F().OpenConfig();
  Box().Fill(Box().BackBuffer.get(), 0, 0, 0);
  Click("font_up");  // already the first face: the sample is drawn all the same
  EXPECT_TRUE(SampleDrawn(*sample));
  EXPECT_EQ(F().FontIndex, 0);
  EXPECT_EQ(F().EditFontName, platform::texts::FaceGothic());
  EXPECT_FALSE(F().FontChanged);
  Click("font_dw");
  Click("font_dw");  // already the last face
  EXPECT_EQ(F().FontIndex, 1);
  EXPECT_EQ(F().EditFontName, platform::texts::FaceMincho());
  EXPECT_EQ(sample->Font.Name, platform::texts::FaceMincho());
  EXPECT_TRUE(F().FontChanged);
  // Only the sample shows the face until the screen closes.
  EXPECT_EQ(F().FontName, platform::texts::FaceGothic());
  EXPECT_EQ(Box().GetLayout(0)->Font.Name, platform::texts::FaceGothic());

  Click("select_01");
  EXPECT_EQ(F().FontName, platform::texts::FaceMincho());
  EXPECT_EQ(F().SystemData.FontFace(), platform::texts::FaceMincho());
  EXPECT_EQ(Box().BoxFont->Name, platform::texts::FaceMincho());
  for (int i = 0; i < Box().LayoutCount(); ++i)
    EXPECT_EQ(Box().GetLayout(i)->Font.Name, platform::texts::FaceMincho()) << i;

  // Closing without a change leaves the layouts alone.
  Box().GetLayout(0)->Font.Name = "untouched";
  F().OpenConfig();
  Click("font_dw");  // already the last face
  Click("Back");
  EXPECT_EQ(Box().GetLayout(0)->Font.Name, "untouched");
}

TEST_F(ConfigScreenTest, ScreenMarksFollowWhereTheDisplayEndedUp) {
  WithBank();
  StartGame();
  F().OpenConfig();
  ASSERT_TRUE(IsOn("screen_01"));

  W().SetFullScreenFails(true);
  Click("screen_02");
  EXPECT_FALSE(F().FullScreen);
  EXPECT_TRUE(IsOn("screen_01"));
  EXPECT_FALSE(IsOn("screen_02"));

  W().SetFullScreenFails(false);
  Click("screen_02");
  EXPECT_TRUE(F().FullScreen);
  EXPECT_TRUE(W().IsFullScreen());
  EXPECT_TRUE(IsOn("screen_02"));
  EXPECT_FALSE(IsOn("screen_01"));
  Click("screen_02");  // already full screen: only the marks
  EXPECT_TRUE(F().FullScreen);

  Click("screen_01");
  EXPECT_FALSE(F().FullScreen);
  EXPECT_TRUE(IsOn("screen_01"));
  EXPECT_EQ(F().SystemData.FullScreen, 0);
}

TEST_F(ConfigScreenTest, DisplaySwitchesTheScreenDidNotMakeMoveItsMarksToo) {
  WithBank();
  StartGame();
  F().OpenConfig();
  F().OnKeyDown(vk::kEnter, platform::shift::kAlt);
  ASSERT_TRUE(F().FullScreen);
  EXPECT_TRUE(IsOn("screen_02"));
  EXPECT_FALSE(IsOn("screen_01"));
  EXPECT_EQ(ItemShown("screen_02"), kOnColour);

  // Leaving the window gives the desktop its own mode back (the first deactivation is the
  // switch's own).
  F().OnDeactivate();
  F().OnDeactivate();
  ASSERT_FALSE(F().FullScreen);
  EXPECT_TRUE(IsOn("screen_01"));
  EXPECT_EQ(ItemShown("screen_01"), kOnColour);
  EXPECT_NE(ItemShown("screen_02"), kOnColour);

  // Under the title dialog the marks move at once and show when the dialog has gone.
  PressItem("Title");
  ASSERT_EQ(F().Mode, TMainForm::kModeDialog);
  F().OnKeyDown(vk::kEnter, platform::shift::kAlt);
  EXPECT_TRUE(IsOn("screen_02"));
  EXPECT_NE(ItemShown("screen_02"), kOnColour);
  PressDialog(1);
  EXPECT_EQ(F().Mode, TMainForm::kModeConfig);
  EXPECT_EQ(ItemShown("screen_02"), kOnColour);
  EXPECT_NE(ItemShown("screen_01"), kOnColour);
}

TEST_F(ConfigScreenTest, TheTitleRowAsksAndOkLeavesForTheTitleCancelForTheScreen) {
  WithBank();
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer == 0 ? "OK" : "cancel");
    StartGame();
    UnlockMenus();
    F().OpenConfig();
    PressItem("Title");
    ASSERT_EQ(F().Mode, TMainForm::kModeDialog);
    EXPECT_EQ(F().DialogReturnMode, TMainForm::kModeConfig);
    PressDialog(answer);
    EXPECT_FALSE(F().DialogMenu);
    if (answer == 0) {
      EXPECT_EQ(F().Mode, TMainForm::kModeTitle);
      EXPECT_EQ(F().ConfigMenu, nullptr);
      EXPECT_TRUE(F().OverlayMenus.empty());
      EXPECT_NE(dynamic_cast<TTitle*>(F().ScreenObject.get()), nullptr);
    } else {
      EXPECT_EQ(F().Mode, TMainForm::kModeConfig);
      ASSERT_NE(F().ConfigMenu, nullptr);
      EXPECT_TRUE(P().paused);
      EXPECT_TRUE(Locked());
      // The screen goes on taking clicks.
      PressItem("Back");
      EXPECT_EQ(F().Mode, TMainForm::kModeGame);
      EXPECT_TRUE(Unlocked());
    }
    form_.reset();
  }
}

TEST_F(ConfigScreenTest, ClosingPutsBackThePictureItCovered) {
  WithBank();
  StartGame();
  F().OnIdle();
  const uint32_t scene = Rgb(2, 2);
  F().OpenConfig();
  ASSERT_EQ(Rgb(2, 2), 0x404040u);
  ASSERT_NE(scene, 0x404040u);
  PressItem("Back");
  EXPECT_EQ(Rgb(2, 2), scene);
}

TEST_F(ConfigScreenTest, OverARecollectionTheMenusAreLockedUntilItCloses) {
  WithBank();
  StartGame();
  F().Mode = TMainForm::kModeRecollection;
  F().SavedPauseState = true;
  UnlockMenus();
  F().OpenConfig();
  EXPECT_TRUE(Locked());
  Click("Back");
  EXPECT_EQ(F().Mode, TMainForm::kModeRecollection);
  EXPECT_TRUE(Unlocked());
  EXPECT_TRUE(P().paused);  // the system menu's saved pause state comes back
}

TEST_F(ConfigScreenTest, FromTheTitleTheScreenObjectIsCoveredAndGetsTheMouseBack) {
  WithBank();
  StartGame();
  auto task = std::make_unique<RecordingTask>();
  RecordingTask* title = task.get();
  F().ReplaceScreenObject(std::move(task));
  F().Mode = TMainForm::kModeTitle;
  F().WinMenu.SetLocked(true);
  F().SysMenu.SetLocked(true);
  F().LastMouseX = 120;
  F().LastMouseY = 45;

  F().OpenConfig();
  EXPECT_TRUE(title->Inactive());
  Click("Back");
  EXPECT_EQ(F().Mode, TMainForm::kModeTitle);
  EXPECT_FALSE(title->Inactive());
  EXPECT_EQ(title->moves, (std::vector<std::pair<int, int>>{{120, 45}}));
  EXPECT_TRUE(Locked());  // the title keeps the game's menus locked
}

TEST_F(ConfigScreenTest, WithoutItsBankTheScreenDoesNotOpen) {
  StartGame();
  UnlockMenus();
  P().SetPaused(false);
  F().OpenConfig();
  EXPECT_EQ(F().ConfigMenu, nullptr);
  EXPECT_TRUE(F().OverlayMenus.empty());
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(P().paused);
  EXPECT_FALSE(F().WinMenu.get()->Locked);
  // Closing what is not open (as the title dialog does) changes nothing either.
  F().PanelReturnMode = TMainForm::kModeTitle;
  F().CloseConfig();
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
}

TEST_F(ConfigScreenTest, ASystemDataFileThatCannotBeWrittenAtExitIsReported) {
  StartGame();
  std::filesystem::remove_all(saves());
  {
    std::ofstream blocker(saves());  // a file where the save folder should be
  }
  F().OnClose();
  EXPECT_EQ(W().recorded_messages().MessagesUtf8(),
            std::vector<std::string>{"システムデータを保存できませんでした。"});
}

}  // namespace
}  // namespace shelltest
