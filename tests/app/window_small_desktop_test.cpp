// The real program on a virtual X server too small for its window (CTest runs this on a
// 640x480 screen): the message that says so fits the desktop, its lines broken instead of
// running off the screen, and its OK ends the program as a start that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/startup_failure.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/game_data_set.h"
#include "tests/support/temp_dir.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include "tests/support/x_program.h"

namespace {

using testkit::XProgram;

TEST(WindowSmallDesktopTest, TheMessageThatTheDesktopIsTooSmallFitsIt) {
  XProgram x;
  ASSERT_TRUE(x.Connect()) << "needs an X display with XTest: run under xvfb-run";
  const auto [screen_width, screen_height] = x.ScreenSize();
  ASSERT_LT(screen_width, 800) << "run on a screen smaller than the game's window";
  testkit::TempDir dir;
  testkit::GameDataSet().Write(dir / "game", dir / "saves", dir / "config");
  ASSERT_TRUE(x.Start(VX3_PROGRAM, dir / "config", dir.path()));

  const std::string title = platform::SjisToUtf8(platform::texts::ApplicationTitle());
  std::vector<::Window> box;
  ASSERT_TRUE(XProgram::WaitFor([&] { return !(box = x.OtherWindows(title)).empty(); }))
      << "no message";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the box takes its size
  const XProgram::Frame frame = x.FrameOf(box.front());
  EXPECT_GE(frame.x, 0);
  EXPECT_LE(frame.x + frame.width, screen_width) << "the message is " << frame.width << " wide";
  EXPECT_LE(frame.y + frame.height, screen_height);

  x.Press(XK_Return, box.front());
  std::optional<int> code;
  EXPECT_TRUE(XProgram::WaitFor([&] { return (code = x.Ended()).has_value(); }));
  EXPECT_EQ(code, shell::kExitCannotStart);
}

}  // namespace
