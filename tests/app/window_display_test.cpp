// The real program switching between a window and full screen on virtual X servers of
// several sizes (CTest runs this once on each), with a window manager and on a bare server:
// full screen shows the whole picture scaled and centred, its items answer where they show,
// leaving it shows the window 1:1 again; on a desktop with no room for the window every
// switch and focus change ends in full screen, and the game goes on taking clicks and closes
// with its settings written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/game_data_set.h"
#include "tests/support/temp_dir.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include "tests/support/x_program.h"
#include "tests/support/x_window_manager.h"

namespace {

using testkit::GameDataSet;
using testkit::XProgram;

class WindowDisplayTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Connect()) << "needs an X display with XTest: run under xvfb-run";
    if (GetParam()) {
      ASSERT_TRUE(wm_.emplace().Start()) << "evilwm is missing (scripts/install-deps installs it)";
    }
    data_.Write(dir_ / "game", dir_ / "saves", dir_ / "config");
  }

  // A desktop with room for the 800x600 window and its frame.
  bool RoomForAWindow() {
    const auto [width, height] = x_.ScreenSize();
    return width > 800 && height > 600;
  }
  bool FillsTheScreen() { return x_.WindowSize() == x_.ScreenSize(); }
  bool IsTheWindow() { return x_.WindowSize() == std::pair(800, 600); }

  // The picture is whole: its four corners show colour, where it lies in the window.
  bool ShowsTheWholePicture(uint32_t colour) {
    return x_.Shows(1, 1, colour) && x_.Shows(798, 1, colour) && x_.Shows(1, 598, colour) &&
           x_.Shows(798, 598, colour);
  }
  // In full screen the bars beside or below the scaled picture are black.
  bool BarsAreBlack() {
    const auto [width, height] = x_.WindowSize();
    const auto [left, top] = x_.InWindow(0, 0);
    std::vector<uint32_t> bars;
    if (left > 0) bars = x_.Pixels(0, height / 2, left, 1);
    if (top > 0) bars = x_.Pixels(width / 2, 0, 1, top);
    return std::all_of(bars.begin(), bars.end(), [](uint32_t p) { return p == 0; });
  }

  testkit::TempDir dir_;
  GameDataSet data_;
  std::optional<testkit::XWindowManager> wm_;
  XProgram x_;
  const std::string caption_ = platform::SjisToUtf8(platform::texts::GameCaption());
};

TEST_P(WindowDisplayTest, SwitchesAndFocusChangesEndInAModeThatTakesClicksAndCloses) {
  const bool room = RoomForAWindow();
  const uint32_t title = GameDataSet::kTitleColour;
  ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
  ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";
  x_.FocusBack();
  ASSERT_TRUE(XProgram::WaitFor([&] { return ShowsTheWholePicture(title); })) << "no title";

  // Alt+Enter: full screen on every desktop, the whole picture scaled and centred.
  x_.PressWith(XK_Alt_L, XK_Return);
  ASSERT_TRUE(XProgram::WaitFor([&] { return FillsTheScreen() && ShowsTheWholePicture(title); }))
      << "full screen does not show the whole title screen";
  EXPECT_TRUE(BarsAreBlack());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // as long as a player takes

  // The focus goes to the desktop and comes back: a full-screen game gives the desktop back
  // where a window fits, and stays in full screen where none does.
  x_.FocusAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  x_.FocusBack();
  ASSERT_TRUE(XProgram::WaitFor([&] { return room ? IsTheWindow() : FillsTheScreen(); }))
      << "the focus change left the wrong mode";
  EXPECT_TRUE(XProgram::WaitFor([&] { return ShowsTheWholePicture(title); }));
  // Alt+Enter: full screen again, or still, where a window cannot be; and where it can,
  // once more back to the window, which shows the picture 1:1, and into full screen.
  x_.PressWith(XK_Alt_L, XK_Return);
  ASSERT_TRUE(XProgram::WaitFor([&] { return FillsTheScreen(); }));
  if (room) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x_.PressWith(XK_Alt_L, XK_Return);
    ASSERT_TRUE(XProgram::WaitFor([&] { return IsTheWindow() && ShowsTheWholePicture(title); }))
        << "no window showing the title 1:1 again";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x_.PressWith(XK_Alt_L, XK_Return);
    ASSERT_TRUE(XProgram::WaitFor([&] { return FillsTheScreen(); }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(XProgram::WaitFor([&] { return ShowsTheWholePicture(title); }));

  // An item answers where it shows, and so does the game.
  x_.Click(GameDataSet::TitleItemX(GameDataSet::kTitleNewGame) + 10, GameDataSet::kTitleItemY + 10);
  const int x = GameDataSet::kSceneX + 20, y = GameDataSet::kSceneY + 20;
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(x, y, GameDataSet::kRed); }))
      << "the title's item did not answer where it shows";
  x_.Click(400, 300);
  EXPECT_TRUE(XProgram::WaitFor([&] { return x_.Shows(x, y, GameDataSet::kGreen); }))
      << "the click did not reach the game";

  // The window closes with the settings written.
  EXPECT_EQ(x_.CloseAndConfirm(caption_), 0) << "no quit question, or the program did not end";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "VX3_X.SAV"));
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowDisplayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& desktop) {
                           return desktop.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
