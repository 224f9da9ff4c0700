// The real program on the demo game, through the X server of a virtual display: the screens a
// player opens besides the story itself. The History screen scrolled with the wheel and its
// arrows and closed with its item; the configuration screen's font sample; the gallery's
// locked items; the movie room with a damaged movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Last: it brings in Xlib, whose macros clash with names in other headers.
#include "tests/app/window_demo_fixture.h"

namespace demotest {
namespace {

constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;

TEST_F(DemoGameTest, TheHistoryScreenScrollsBackWithTheWheelAndTheArrowsAndClosesWithItsItem) {
  Start();
  Click(demo::TitleItem(demo::kTitleNewGame));
  ASSERT_TRUE(ClickAwayUntil([&] { return ChoiceShows(); })) << "no choice";
  SettledPage();

  // The window menu's History item: the newest page, the knob at the bottom of its travel.
  Click(demo::WinMenuItem(demo::kWinMenuHistory));
  const Rect newest_knob{demo::kBacklogKnobX, demo::kBacklogKnobBottom, demo::kBacklogKnobWidth,
                         demo::kBacklogKnobHeight};
  ASSERT_TRUE(WaitFor(newest_knob, demo::kNormalBorder)) << "no scroll bar";
  EXPECT_TRUE(Shows(demo::BacklogClose(), demo::kNormalBorder)) << "no close item";
  const Rect page = demo::BacklogPage();
  const std::vector<uint32_t> newest = Settled(page);
  auto shows_newest = [&] { return x_.Pixels(page.x, page.y, page.w, page.h) == newest; };

  // The wheel: a line back, and forward again.
  x_.Click(400, 300, kWheelUp);
  ASSERT_TRUE(XProgram::WaitFor([&] { return !shows_newest(); })) << "the wheel did not scroll";
  EXPECT_TRUE(XProgram::WaitFor([&] { return !Shows(newest_knob, demo::kNormalBorder); }))
      << "the knob did not move";
  x_.Click(400, 300, kWheelDown);
  EXPECT_TRUE(XProgram::WaitFor(shows_newest)) << "the wheel did not come back";
  EXPECT_TRUE(WaitFor(newest_knob, demo::kNormalBorder));

  // The arrows: the top one goes back, the bottom one forward to the newest page.
  Click(demo::BacklogPreviousLine());
  ASSERT_TRUE(XProgram::WaitFor([&] { return !shows_newest(); })) << "the top arrow did nothing";
  EXPECT_TRUE(XProgram::WaitFor([&] {
    if (shows_newest()) return true;
    Click(demo::BacklogNextLine());
    return false;
  })) << "the bottom arrow did not come back";

  // The close item gives the game back at its choice, which still answers.
  Click(demo::BacklogClose());
  ASSERT_TRUE(XProgram::WaitFor([&] { return ChoiceShows(); })) << "the History screen stayed";
  EXPECT_TRUE(XProgram::WaitFor([&] { return !Shows(newest_knob, demo::kNormalBorder); }))
      << "the scroll bar stayed";
  Click(demo::ChoicePanel(0));
  EXPECT_TRUE(WaitForSky(demo::kDuskSky)) << "the choice did not answer after the History screen";
  Quit();
}

// The sample shows the face under edit alone: the menu's base picture goes under it again
// at every draw, so going to the other face and back shows the first sample again.
TEST_F(DemoGameTest, TheFontSampleShowsOnlyTheFaceUnderEdit) {
  Start();
  Click(demo::TitleItem(demo::kTitleConfig));
  ASSERT_TRUE(WaitForBand(demo::kConfigBand)) << "no configuration screen";
  const Rect sample = demo::ConfigFontSample();
  const std::vector<uint32_t> first = Settled(sample);
  auto shows = [&](const std::vector<uint32_t>& pixels) {
    return x_.Pixels(sample.x, sample.y, sample.w, sample.h) == pixels;
  };
  Click(demo::ConfigFontDown());
  ASSERT_TRUE(XProgram::WaitFor([&] { return !shows(first); })) << "the sample did not change";
  Settled(sample);
  Click(demo::ConfigFontUp());
  EXPECT_TRUE(XProgram::WaitFor([&] { return shows(first); }))
      << "the sample kept the other face's name under it";
  Click(demo::ConfigBack());
  ASSERT_TRUE(WaitForBand(demo::kTitleBand));
  Quit();
}

// In a new game nothing is seen: every item of the gallery's first page shows the cover.
TEST_F(DemoGameTest, TheGalleryCoversItsLockedItems) {
  Start();
  Click(demo::TitleItem(demo::kTitleExtras));
  ASSERT_TRUE(WaitForBand(demo::kExtrasBand)) << "no extras screen";
  Click(demo::ExtrasItem(demo::kExtrasCg));
  ASSERT_TRUE(WaitFor(demo::ExtrasTab(0), demo::kOnBorder)) << "no gallery";
  for (int item = 0; item < 3; ++item) {
    const Rect r = demo::ExtrasContent(item);
    EXPECT_TRUE(XProgram::WaitFor([&] { return x_.Shows(r.x + 2, r.y + 2, demo::kGalleryCover); }))
        << "item " << item << " is not covered";
  }
  Quit();
}

// A copy of the demo game whose opening movie is damaged: bytes of no movie format.
class DamagedMovieTest : public DemoGameTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(DemoInstall(), InstallFolder(), std::filesystem::copy_options::recursive);
    std::ofstream(InstallFolder() / "MOV_VRL_OP_150.mpg", std::ios::binary | std::ios::trunc)
        << std::string(4096, '\x5A');
    DemoGameTest::SetUp();
  }
  std::filesystem::path InstallFolder() const override { return dir_ / "game"; }
};

TEST_F(DamagedMovieTest, TheMovieRoomSaysTheMovieCannotBePlayedAndAnswersAgain) {
  Start();
  Click(demo::TitleItem(demo::kTitleExtras));
  ASSERT_TRUE(WaitForBand(demo::kExtrasBand)) << "no extras screen";
  Click(demo::ExtrasItem(demo::kExtrasMovie));
  ASSERT_TRUE(WaitFor(demo::ExtrasContent(0), demo::kNormalBorder)) << "no movie room";

  // The movie's item: a message names the file, and OK gives the room back.
  Click(demo::ExtrasContent(0));
  const std::string title = platform::SjisToUtf8(platform::texts::ApplicationTitle());
  std::vector<::Window> box;
  ASSERT_TRUE(XProgram::WaitFor([&] { return !(box = x_.OtherWindows(title)).empty(); }))
      << "the player was not told";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the box draw itself
  x_.Press(XK_Return, box.front());
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.OtherWindows(title).empty(); }));

  // The screen takes clicks again: the music room opens.
  EXPECT_TRUE(XProgram::WaitFor([&] {
    if (Shows(demo::ExtrasContent(4), demo::kNormalBorder)) return true;
    Click(demo::ExtrasItem(demo::kExtrasMusic));
    return false;
  })) << "the extras screen stayed locked";
  Quit();
}

}  // namespace
}  // namespace demotest
