// The real program on the demo game, played the way a player plays it: through the X server
// (XTest) of a virtual display, with the screen read back to see what it shows. A whole
// session: the title, a new game whose first lines are typed, click and page waits, the
// choice on the choice panels, a save in slot 1, back to the title, and the load of slot 1
// showing the same page; the rest of the game, after which the extras screen offers the
// scene that was read. And the configuration screen's text speed, kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Last: it brings in Xlib, whose macros clash with names in other headers.
#include "tests/app/window_demo_fixture.h"

namespace demotest {
namespace {

TEST_F(DemoGameTest, PlaysSavesGoesToTheTitleAndLoadsTheSamePageThenUnlocksTheScene) {
  Start();

  // New game: the first line is typed a few characters at a time, up to the click wait.
  Click(demo::TitleItem(demo::kTitleNewGame));
  std::vector<int> seen;
  ASSERT_TRUE(XProgram::WaitFor([&] {
    const int ink = Ink(0);
    if (seen.empty() || seen.back() != ink) seen.push_back(ink);
    return seen.size() > 1 && ink > 0 && SettledInk(0) == ink;
  })) << "no text";
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int ink) { return ink > 0; }), 2)
      << "the line did not come a character at a time";
  EXPECT_TRUE(SkyShows(demo::kDaySky, 60));
  EXPECT_EQ(Ink(1), 0) << "the second line came before the click";

  // A click ends the click wait: the second line; then the page wait.
  ClickAway();
  const std::vector<uint32_t> page1 = SettledPage();
  EXPECT_GT(Ink(1), 0) << "the click did not go on";
  ClickAway();
  ASSERT_TRUE(XProgram::WaitFor([&] { return SettledPage() != page1; })) << "no second page";

  // The pages of talk, then the rule wipe into the night, with the choice.
  ASSERT_TRUE(ClickAwayUntil([&] { return SkyShows(demo::kNightSky, 60); })) << "no night";
  const Rect choice = demo::ChoicePanel(0);
  ASSERT_TRUE(XProgram::WaitFor([&] { return ChoiceShows(); })) << "no choice";
  EXPECT_GT(Ink(0), 0);
  EXPECT_TRUE(std::filesystem::exists(Saves() / "VX3_37.Sav")) << "no automatic save";

  // The first answer: its branch, at dusk.
  Click(choice);
  ASSERT_TRUE(WaitForSky(demo::kDuskSky)) << "the choice did not branch";
  SettledPage();
  ASSERT_GT(Ink(0), 0);

  // Save in slot 1 through the system menu and the save panel.
  Click(demo::WinMenuItem(demo::kWinMenuSystem));
  ASSERT_TRUE(WaitFor(demo::SysMenuItem(demo::kSysSave), demo::kNormalBorder)) << "no system menu";
  Click(demo::SysMenuItem(demo::kSysSave));
  ASSERT_TRUE(WaitFor(demo::SaveSlot(0), demo::kNormalBorder)) << "no save panel";
  Click(demo::SaveSlot(0));
  ASSERT_TRUE(WaitFor(demo::SaveExecItem(), demo::kNormalBorder)) << "EXEC stays disabled";
  Click(demo::SaveExecItem());
  ASSERT_TRUE(XProgram::WaitFor([&] { return std::filesystem::exists(Saves() / "VX3_1.Sav"); }))
      << "slot 1 was not written";
  Click(demo::SaveBackItem());
  ASSERT_TRUE(WaitForSky(demo::kDuskSky)) << "the panel did not give the game back";
  const Rect text = demo::MessageText();
  const std::vector<uint32_t> page = x_.Pixels(text.x, text.y, 240, 22);

  // Back to the title through the system menu and its question.
  Click(demo::WinMenuItem(demo::kWinMenuSystem));
  ASSERT_TRUE(WaitFor(demo::SysMenuItem(demo::kSysTitle), demo::kNormalBorder));
  Click(demo::SysMenuItem(demo::kSysTitle));
  ASSERT_TRUE(WaitFor(demo::DialogItem(0), demo::kNormalBorder)) << "no question";
  Click(demo::DialogItem(0));
  ASSERT_TRUE(WaitForBand(demo::kTitleBand)) << "not back at the title";

  // Load: the panel opens on the newest save, already chosen.
  Click(demo::TitleItem(demo::kTitleLoad));
  ASSERT_TRUE(WaitFor(demo::SaveSlot(0), demo::kOnBorder)) << "slot 1 is not chosen";
  Click(demo::SaveExecItem());
  ASSERT_TRUE(WaitForSky(demo::kDuskSky)) << "the load did not show the game";
  EXPECT_TRUE(XProgram::WaitFor([&] { return x_.Pixels(text.x, text.y, 240, 22) == page; }))
      << "the loaded page differs from the saved one";

  // On to the end: the remembered scene is read on the way, and the game ends at the title.
  ASSERT_TRUE(ClickAwayUntil([&] {
    return x_.Shows(demo::kBandProbeX, demo::kBandProbeY, demo::kTitleBand);
  })) << "the game did not end at the title";

  // The extras screen's event room offers the scene, and plays it.
  Click(demo::TitleItem(demo::kTitleExtras));
  ASSERT_TRUE(WaitForBand(demo::kExtrasBand)) << "no extras screen";
  Click(demo::ExtrasItem(3));  // "Event"
  ASSERT_TRUE(WaitFor(demo::ExtrasContent(1), demo::kDisabledBorder)) << "no event room";
  EXPECT_FALSE(Shows(demo::ExtrasContent(0), demo::kDisabledBorder)) << "the scene is locked";
  Click(demo::ExtrasContent(0));
  ASSERT_TRUE(WaitForSky(demo::kMemorySky)) << "the scene did not play";
  Quit();
}

TEST_F(DemoGameTest, TheTextSpeedSetOnTheConfigurationScreenIsKeptAfterARestart) {
  const Rect fastest = demo::ConfigSpeed(4), usual = demo::ConfigSpeed(3);
  Start();
  Click(demo::TitleItem(demo::kTitleConfig));
  ASSERT_TRUE(WaitForBand(demo::kConfigBand)) << "no configuration screen";
  ASSERT_TRUE(WaitFor(usual, demo::kOnBorder)) << "the default speed is not marked";
  Click(fastest);
  ASSERT_TRUE(WaitFor(fastest, demo::kOnBorder));
  EXPECT_FALSE(Shows(usual, demo::kOnBorder));
  Click(demo::ConfigBack());
  ASSERT_TRUE(WaitForBand(demo::kTitleBand));
  Quit();

  Start();
  Click(demo::TitleItem(demo::kTitleConfig));
  ASSERT_TRUE(WaitForBand(demo::kConfigBand)) << "no configuration screen after the restart";
  EXPECT_TRUE(WaitFor(fastest, demo::kOnBorder)) << "the speed was not kept";
  EXPECT_FALSE(Shows(usual, demo::kOnBorder));
  Quit();
}

}  // namespace
}  // namespace demotest
