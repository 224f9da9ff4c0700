// The real program on the demo game, played the way a player plays it: through the X server
// (XTest) of a virtual display, with the screen read back to see what it shows. A whole
// session: the title, a new game whose first lines are typed, click and page waits, the
// choice on the choice panels, a save in slot 1, back to the title, and the load of slot 1
// showing the same page; the rest of the game, after which the extras screen offers the
// scene that was read. And the configuration screen's text speed, kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"
#include "tools/demo_game/canvas.h"
#include "tools/demo_game/demo_game.h"
#include "tools/demo_game/demo_layout.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include "tests/support/x_program.h"

namespace {

using demo::Rect;
using testkit::XProgram;

// One demo game for the whole program: writing it takes a while.
const std::filesystem::path& DemoInstall() {
  static testkit::TempDir dir;
  static const std::filesystem::path install = [] {
    demo::WriteDemoGame(dir / "game", dir / "seed-saves");
    return dir / "game";
  }();
  return install;
}

class DemoGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Connect()) << "needs an X display with XTest: run under xvfb-run";
    const std::filesystem::path install = DemoInstall();
    std::filesystem::create_directories(Saves());
    std::filesystem::copy_file(install.parent_path() / "seed-saves" / "VX3_X.SAV",
                               Saves() / "VX3_X.SAV");
    std::filesystem::create_directories(dir_ / "config" / "Quellmarin");
    std::ofstream(dir_ / "config" / "Quellmarin" / "Install.ini")
        << "[VX3.exe]\nFOLDER=" << install.string() << "\nSAVE_FOLDER=" << Saves().string() << "\n";
  }

  // With VX3_FAILED_SCREEN set, a failed test leaves the screen it ended on in that file
  // (a PPM picture), to see what the program showed instead.
  void TearDown() override {
    const char* shot = std::getenv("VX3_FAILED_SCREEN");
    if (!shot || !HasFailure()) return;
    const std::vector<uint32_t> screen = x_.Pixels(0, 0, 800, 600);
    if (screen.empty()) return;
    std::ofstream out(shot, std::ios::binary);
    out << "P6\n800 600\n255\n";
    for (uint32_t p : screen)
      out << static_cast<char>(p >> 16) << static_cast<char>(p >> 8) << static_cast<char>(p);
  }

  std::filesystem::path Saves() const { return dir_ / "saves"; }

  void Start() {
    ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
    ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";
    ASSERT_TRUE(WaitForBand(demo::kTitleBand)) << "no title screen";
  }

  // Closes the window as its close button does and answers the quit question with OK.
  void Quit() {
    EXPECT_EQ(x_.CloseAndConfirm(caption_), 0) << "no quit question, or the program did not end";
  }

  bool WaitForBand(uint32_t band) {
    return XProgram::WaitFor([&] { return x_.Shows(demo::kBandProbeX, demo::kBandProbeY, band); });
  }
  // A button shows the state whose border colour is border.
  bool Shows(Rect button, uint32_t border) { return x_.Shows(button.x + 1, button.y + 1, border); }
  bool WaitFor(Rect button, uint32_t border) {
    return XProgram::WaitFor([&] { return Shows(button, border); });
  }
  void Click(Rect r) { x_.Click(r.CentreX(), r.CentreY()); }
  // Clicks where no button lies: the message moves on.
  void ClickAway() { x_.Click(120, 360); }

  // Bright pixels of the message text in the line (0-2) of the window: the typed text.
  int Ink(int line) {
    const Rect text = demo::MessageText();
    const std::vector<uint32_t> pixels = x_.Pixels(text.x, text.y + line * 26, text.w, 22);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
      return ((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) > 0xB0 && (p & 0xFF) > 0xB0;
    }));
  }
  // Waits until the text of line stops changing for a while, and answers its ink.
  int SettledInk(int line) {
    int last = -1, same = 0;
    XProgram::WaitFor([&] {
      const int now = Ink(line);
      same = now == last ? same + 1 : 0;
      last = now;
      return same >= 8;
    });
    return last;
  }
  // The message text's pixels once the page has stopped changing for a while.
  std::vector<uint32_t> SettledPage() {
    const Rect text = demo::MessageText();
    std::vector<uint32_t> last;
    int same = 0;
    XProgram::WaitFor([&] {
      std::vector<uint32_t> now = x_.Pixels(text.x, text.y, text.w, text.h);
      same = now == last ? same + 1 : 0;
      last = std::move(now);
      return same >= 8;
    });
    return last;
  }
  // Most of row y shows the sky's colour there (stars and hills may hide a little of it).
  bool SkyShows(demo::Sky sky, int y) {
    const uint32_t expected = demo::Mix(sky.top, sky.bottom, y * 255 / 599);
    const std::vector<uint32_t> row = x_.Pixels(0, y, 800, 1);
    return std::count(row.begin(), row.end(), expected) > 600;
  }
  bool WaitForSky(demo::Sky sky) {
    return XProgram::WaitFor([&] { return SkyShows(sky, 60); });
  }

  testkit::TempDir dir_;
  XProgram x_;
  const std::string caption_ = platform::SjisToUtf8(platform::texts::GameCaption());
};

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

  // The third page comes after the rule wipe into the night, with the choice.
  ClickAway();
  ASSERT_TRUE(WaitForSky(demo::kNightSky)) << "no night";
  const Rect choice = demo::ChoicePanel(0);
  const uint32_t panel_edge = demo::Mix(demo::kChoiceNormal, 0xFFFFFF, 120);
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(choice.x + 1, choice.y + 1, panel_edge); }))
      << "no choice";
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
  ASSERT_TRUE(XProgram::WaitFor(
      [&] {
        if (x_.Shows(demo::kBandProbeX, demo::kBandProbeY, demo::kTitleBand)) return true;
        ClickAway();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return false;
      },
      std::chrono::seconds(60)))
      << "the game did not end at the title";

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
