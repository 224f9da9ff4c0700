// The real program on a virtual X server (the test runs under xvfb-run), over a generated
// game: the title screen reaches the X server, its "new game" starts the game, a click and a
// key sent through the X server (XTest) move the game on, and the window's close button asks
// the quit question, whose OK ends the program with 0 after it wrote the system data; a
// signal that ends the program does the same without asking.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/game_data_set.h"
#include "tests/support/temp_dir.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include "tests/support/x_program.h"

namespace {

using testkit::GameDataSet;
using testkit::XProgram;

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Connect()) << "needs an X display with XTest: run under xvfb-run";
    data_.Write(dir_ / "game", dir_ / "saves", dir_ / "config");
  }

  testkit::TempDir dir_;
  GameDataSet data_;
  const std::string caption_ = platform::SjisToUtf8(platform::texts::GameCaption());
  XProgram x_;
};

TEST_F(WindowProgramTest, PlaysTakesAClickAndAKeyAndClosesWhenAsked) {
  ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
  ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";

  // The title screen first; its "new game" starts the game.
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(5, 5, GameDataSet::kTitleColour); }))
      << "the title screen did not reach the X server";
  x_.Click(GameDataSet::TitleItemX(GameDataSet::kTitleNewGame) + 10, GameDataSet::kTitleItemY + 10);

  const int x = GameDataSet::kSceneX + 20, y = GameDataSet::kSceneY + 20;
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(x, y, GameDataSet::kRed); }))
      << "the first picture did not reach the X server";
  EXPECT_TRUE(x_.Shows(GameDataSet::kSceneX - 5, GameDataSet::kSceneY - 5, 0x000000));

  // A click ends the scene's wait: the next scene shows.
  x_.Click(400, 300);
  EXPECT_TRUE(XProgram::WaitFor([&] { return x_.Shows(x, y, GameDataSet::kGreen); }))
      << "the click did not reach the game";

  // Enter does the same.
  x_.Press(XK_Return);
  EXPECT_TRUE(XProgram::WaitFor([&] { return x_.Shows(x, y, GameDataSet::kBlue); }))
      << "the key did not reach the game";

  // The window's close button, as the window manager sends it: the quit question comes up
  // (a second window of the same title), and its OK ends the program.
  EXPECT_EQ(x_.CloseAndConfirm(caption_), 0) << "no quit question, or the program did not end";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "VX3_X.SAV"));
}

// A message box raised by a press takes that press's release (the player lets go over the
// box): the next click still counts.
TEST_F(WindowProgramTest, AClickAfterAMessageBoxThatTookAReleaseCounts) {
  constexpr int kTitleContinue = 4;  // loads the quick save
  std::filesystem::create_directories(dir_ / "saves");
  std::ofstream(dir_ / "saves" / "VX3_36.Sav") << "not a save";
  ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
  ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";
  x_.FocusBack();
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(5, 5, GameDataSet::kTitleColour); }));

  // Continue on the damaged save: the load is refused with a message while the button is
  // down; it is let go over the message, which is then dismissed with Enter.
  x_.PointAt(GameDataSet::TitleItemX(kTitleContinue) + 10, GameDataSet::kTitleItemY + 10);
  x_.Button(true);
  const std::string box_title = platform::SjisToUtf8(platform::texts::ApplicationTitle());
  std::vector<::Window> box;
  ASSERT_TRUE(XProgram::WaitFor([&] { return !(box = x_.OtherWindows(box_title)).empty(); }))
      << "no message about the damaged save";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the box draw itself
  x_.PointAtMiddle(box.front());
  x_.Button(false);
  x_.Press(XK_Return, box.front());
  ASSERT_TRUE(XProgram::WaitFor([&] { return x_.OtherWindows(box_title).empty(); }));

  // The first click after it starts the game.
  x_.Click(GameDataSet::TitleItemX(GameDataSet::kTitleNewGame) + 10, GameDataSet::kTitleItemY + 10);
  EXPECT_TRUE(XProgram::WaitFor(
      [&] {
        return x_.Shows(GameDataSet::kSceneX + 20, GameDataSet::kSceneY + 20, GameDataSet::kRed);
      },
      std::chrono::seconds(5)))
      << "the click after the message box was lost";
  EXPECT_EQ(x_.CloseAndConfirm(caption_), 0);
}

// A signal to end the program (the session ending, kill, Ctrl+C) ends it as closing its
// window does, with the settings written, also while a message box holds the game.
TEST_F(WindowProgramTest, EndingSignalsCloseTheGameEvenUnderAMessageBox) {
  struct Row {
    const char* what;
    int signal;
    bool question_open;
  };
  const Row rows[] = {
      {"SIGTERM in the game", SIGTERM, false},
      {"SIGTERM under the quit question", SIGTERM, true},
      {"SIGINT under the quit question", SIGINT, true},
  };
  const std::filesystem::path system_data = dir_ / "saves" / "VX3_X.SAV";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(system_data);
    ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
    ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";
    ASSERT_TRUE(XProgram::WaitFor([&] { return x_.Shows(5, 5, GameDataSet::kTitleColour); }));
    x_.Click(GameDataSet::TitleItemX(GameDataSet::kTitleNewGame) + 10,
             GameDataSet::kTitleItemY + 10);
    ASSERT_TRUE(XProgram::WaitFor([&] {
      return x_.Shows(GameDataSet::kSceneX + 20, GameDataSet::kSceneY + 20, GameDataSet::kRed);
    }));
    if (row.question_open) {
      x_.RequestClose();
      ASSERT_TRUE(XProgram::WaitFor([&] { return !x_.OtherWindows(caption_).empty(); }))
          << "no quit question";
    }
    x_.Signal(row.signal);
    std::optional<int> code;
    EXPECT_TRUE(XProgram::WaitFor([&] { return (code = x_.Ended()).has_value(); }))
        << "the program did not end";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(system_data)) << "the settings were not written";
    EXPECT_TRUE(XProgram::WaitFor([&] { return x_.OtherWindows(caption_).empty(); }))
        << "the message box stayed";
    x_.Kill();
  }
}

}  // namespace
