// The title screen: its picture, music and menu, and what each item number starts.
#include "app/screens/title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/screens/dialog_banks.h"
#include "app/screens/extras.h"
#include "platform/file_io.h"
#include "scenario/core/scnplay.h"
#include "tests/app/screens/screens_fixture.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace screentest {
namespace {

constexpr uint32_t kTitlePicture = 0x3060C0;

class TitleTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    std::vector<Item> items =
        Items({"quit", "score", "extras", "config", "continue", "load", "new"});
    items[TTitle::kContinue].with_disabled_picture = true;
    AddBank(Sjis("タイトル.mbf"), RowBank(items, kTitleRow));
    AddPicture("SYS", Sjis("タイトル"), kTitlePicture);
  }

  TTitle& OpenTitle() { return Open<TTitle>(); }
  void WriteQuickSave() {
    ASSERT_TRUE(platform::WriteFileAtomic(F().SaveFilePath(36), std::string(16, 'x')));
  }
};

TEST_F(TitleTest, StartShowsPictureMenuAndTitleMusicWithContinueFollowingTheQuickSave) {
  Start();
  for (bool quick_save : {false, true}) {
    SCOPED_TRACE(quick_save ? "with the quick save" : "without it");
    if (quick_save) WriteQuickSave();
    sound_.calls.clear();
    TTitle& title = OpenTitle();
    ASSERT_NE(title.Menu(), nullptr);
    EXPECT_EQ(ShownPicture(), kTitlePicture);
    EXPECT_TRUE(SoundWas("PlayWSM(17)"));
    EXPECT_EQ(title.Menu()->GetItemEnabled(TTitle::kContinue), quick_save);
    EXPECT_EQ(ItemPixel(TTitle::kContinue, kTitleRow), quick_save ? kItemColour : kDisabledColour);
    EXPECT_EQ(ItemPixel(TTitle::kNewGame, kTitleRow), kItemColour);
    // A disabled item takes no focus, so it cannot be clicked.
    MoveTo(TTitle::kContinue, kTitleRow);
    EXPECT_EQ(title.Menu()->Focus, quick_save ? TTitle::kContinue : -1);
  }
  EXPECT_TRUE(W().recorded_messages().Messages().empty());
}

TEST_F(TitleTest, FocusAndClickPlayTheMenuSounds) {
  Start();
  OpenTitle();
  sound_.calls.clear();
  MoveTo(TTitle::kScore, kTitleRow);
  EXPECT_TRUE(SoundWas("PlayStaticWav(focus,50)"));
  Click(TTitle::kScore, kTitleRow);
  EXPECT_TRUE(SoundWas("PlayStaticWav(click,50)"));
}

TEST_F(TitleTest, WhileCoveredTheTitleIgnoresTheMouse) {
  Start();
  TTitle& title = OpenTitle();
  // The score item covers the title with the score screen.
  Click(TTitle::kScore, kTitleRow);
  EXPECT_TRUE(title.Inactive());
  MoveTo(TTitle::kConfig, kTitleRow);
  EXPECT_NE(title.Menu()->Focus, TTitle::kConfig);
  EXPECT_FALSE(title.MouseDown(nullptr, platform::MouseButton::kLeft, 0, ItemX(TTitle::kConfig),
                               kTitleRow + 5));
  // The form gives it back when the score screen closes.
  F().ScreenObjectSetInactive(false);
  MoveTo(TTitle::kConfig, kTitleRow);
  EXPECT_EQ(title.Menu()->Focus, TTitle::kConfig);
}

TEST_F(TitleTest, NoItemNumbersAreIgnored) {
  Start();
  TTitle& title = OpenTitle();
  const int mode = F().Mode;
  for (int item : {-1, 7, 99, 100}) title.MenuClick(nullptr, item);
  EXPECT_EQ(F().Mode, mode);
  EXPECT_FALSE(title.Inactive());
  EXPECT_EQ(F().ScreenObject.get(), &title);
}

// New game leaves the title for the game from inside the title's own click; the form frees
// the title only after the click has been handled.
TEST_F(TitleTest, NewGameItemStartsTheGameFromTheTitlesOwnClick) {
  Start();
  OpenTitle();
  Click(TTitle::kNewGame, kTitleRow);
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_TRUE(P().running);
  // The pointer goes on working over whatever screen object is left.
  MoveTo(TTitle::kLoad, kTitleRow);
}

// Each item clicked through the form on the title that start-up shows, with the screens
// that the items open in the game; an item that replaces the title does so from the title's
// own click.
TEST_F(TitleTest, EachItemLeadsToItsMode) {
  enum QuickSave { kNone, kGood, kBad };
  struct Row {
    const char* name;
    int item;
    QuickSave quick_save;
    int mode;
    const char* screen;  // what the form's screen object is afterwards
    bool refused;        // the player is told the quick save would not load
  };
  const Row rows[] = {
      {"quit asks first", TTitle::kQuit, kNone, TMainForm::kModeDialog, "title", false},
      {"score", TTitle::kScore, kNone, TMainForm::kModeScore, "title", false},
      {"extras", TTitle::kExtras, kNone, TMainForm::kModeExtras, "extras", false},
      {"configuration", TTitle::kConfig, kNone, TMainForm::kModeConfig, "title", false},
      {"continue", TTitle::kContinue, kGood, TMainForm::kModeGame, "none", false},
      {"continue without a quick save is disabled", TTitle::kContinue, kNone, TMainForm::kModeTitle,
       "title", false},
      {"continue refused", TTitle::kContinue, kBad, TMainForm::kModeTitle, "title", true},
      {"load", TTitle::kLoad, kNone, TMainForm::kModeSaveLoad, "title", false},
      {"new game", TTitle::kNewGame, kNone, TMainForm::kModeGame, "none", false},
  };
  AddBank(dialog_banks::QuitDialogBank(), shelltest::YesNoBank());
  AddBank(Sjis("コンフィグ.mbf"), RowBank(Items({"Back"}), 300));
  for (const std::string& screen : {Sjis("スコア"), Sjis("コンフィグ"), std::string("CGMODE")})
    AddPicture("SYS", screen, 0x102030);
  // A quick save of this game, taken from its first scene.
  StartGame();
  F().OnIdle();
  const std::filesystem::path good = saves() / "good.Sav";
  ASSERT_TRUE(P().SaveToFile(good));
  form_.reset();

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Start();
    const std::filesystem::path quick = F().SaveFilePath(36);
    std::filesystem::remove(quick);
    if (row.quick_save == kGood) std::filesystem::copy_file(good, quick);
    if (row.quick_save == kBad) std::ofstream(quick, std::ios::binary) << "VX3 cut short";
    F().Show();
    F().OnIdle();
    ASSERT_EQ(F().Mode, TMainForm::kModeTitle);

    Click(row.item, kTitleRow);
    EXPECT_EQ(F().Mode, row.mode);
    TTask* screen = F().ScreenObject.get();
    const char* now = !screen                         ? "none"
                      : dynamic_cast<TTitle*>(screen) ? "title"
                      : dynamic_cast<TExtra*>(screen) ? "extras"
                                                      : "other";
    EXPECT_STREQ(now, row.screen);
    EXPECT_EQ(W().recorded_messages().MessagesUtf8(),
              row.refused ? std::vector<std::string>{"セーブデータを読み込めませんでした。"}
                          : std::vector<std::string>{});
    form_.reset();
  }
}

TEST_F(TitleTest, AGameWithoutTheTitleBankShowsOnlyThePicture) {
  data_.graphics.clear();
  data_.with_title = false;
  Start();
  TTitle& title = OpenTitle();
  EXPECT_EQ(title.Menu(), nullptr);
  EXPECT_EQ(ShownPicture(), kTitlePicture);
  EXPECT_FALSE(title.MouseMove(nullptr, 0, 10, 10));
  EXPECT_FALSE(title.MouseDown(nullptr, platform::MouseButton::kLeft, 0, 10, 10));
}

}  // namespace
}  // namespace screentest
