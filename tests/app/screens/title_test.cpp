// The title screen: its picture, music and menu, and what each item number starts.
#include "app/screens/title.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "scenario/core/scnplay.h"
#include "tests/app/screens/screens_fixture.h"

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
