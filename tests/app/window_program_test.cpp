// The real program on a virtual X server (the test runs under xvfb-run), over a generated
// game: the title screen reaches the X server, its "new game" starts the game, a click and a
// key sent through the X server (XTest) move the game on, and the window's close button asks the quit question, whose OK
// ends the program with 0 after it wrote the system data.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/game_data_set.h"
#include "tests/support/temp_dir.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/x11_pixels.h"
#include "tests/support/x11_window.h"

extern char** environ;

namespace {

using testkit::GameDataSet;
using Clock = std::chrono::steady_clock;

constexpr auto kStageTimeout = std::chrono::seconds(20);

bool Viewable(Display* display, ::Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Every viewable window below window whose name is title.
void FindWindows(Display* display, ::Window window, const std::string& title,
                 std::vector<::Window>& found) {
  if (testkit::NetWmName(display, window) == title && Viewable(display, window))
    found.push_back(window);
  ::Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) FindWindows(display, children[i], title, found);
    if (children) XFree(children);
  }
}

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    XSetErrorHandler(testkit::IgnoreXError);
    int event_base, error_base, major, minor;
    ASSERT_TRUE(XTestQueryExtension(display_, &event_base, &error_base, &major, &minor));
    data_.Write(dir_ / "game", dir_ / "saves", dir_ / "config");
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (display_) XCloseDisplay(display_);
  }

  void StartProgram() {
    std::vector<std::string> env = {
        std::string("DISPLAY=") + std::getenv("DISPLAY"),
        "HOME=" + (dir_ / "home").string(),
        "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
        "XDG_RUNTIME_DIR=" + dir_.path().string(),
        "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy",
        // The sanitizers' leak check would count the leftovers of SDL's own libraries.
        "ASAN_OPTIONS=detect_leaks=0",
    };
    if (const char* xauth = std::getenv("XAUTHORITY"))
      env.push_back(std::string("XAUTHORITY=") + xauth);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(VX3_PROGRAM), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, VX3_PROGRAM, nullptr, nullptr, argv, envp.data()), 0);
  }

  // Waits until check passes; false when the stage's time ran out.
  static bool WaitFor(const std::function<bool()>& check) {
    const auto until = Clock::now() + kStageTimeout;
    while (Clock::now() < until) {
      if (check()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::vector<::Window> GameWindows() {
    std::vector<::Window> found;
    FindWindows(display_, DefaultRootWindow(display_), caption_, found);
    return found;
  }

  bool Shows(int x, int y, uint32_t rgb) {
    return testkit::ReadWindowPixel(display_, window_, x, y) == rgb;
  }

  void PointAt(int x, int y) {
    int root_x = 0, root_y = 0;
    ::Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XSync(display_, False);
  }
  // A left click held as a player holds it: the game drops a press released before its next
  // frame.
  void HoldClick() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }
  void Press(KeySym sym) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
    XSync(display_, False);
  }

  // The exit code once the program ended, or nothing while it runs.
  std::optional<int> Ended() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testkit::TempDir dir_;
  GameDataSet data_;
  const std::string caption_ = platform::SjisToUtf8(platform::texts::GameCaption());
  Display* display_ = nullptr;
  ::Window window_ = 0;
  pid_t pid_ = -1;
};

TEST_F(WindowProgramTest, PlaysTakesAClickAndAKeyAndClosesWhenAsked) {
  StartProgram();
  ASSERT_TRUE(WaitFor([&] {
    auto found = GameWindows();
    if (found.empty()) return false;
    window_ = found.front();
    return true;
  })) << "the game's window did not appear";

  // The title screen first; its "new game" starts the game.
  ASSERT_TRUE(WaitFor([&] { return Shows(5, 5, GameDataSet::kTitleColour); }))
      << "the title screen did not reach the X server";
  PointAt(GameDataSet::TitleItemX(GameDataSet::kTitleNewGame) + 10, GameDataSet::kTitleItemY + 10);
  HoldClick();

  const int x = GameDataSet::kSceneX + 20, y = GameDataSet::kSceneY + 20;
  ASSERT_TRUE(WaitFor([&] { return Shows(x, y, GameDataSet::kRed); }))
      << "the first picture did not reach the X server";
  EXPECT_TRUE(Shows(GameDataSet::kSceneX - 5, GameDataSet::kSceneY - 5, 0x000000));

  // A click ends the scene's wait: the next scene shows.
  PointAt(400, 300);
  HoldClick();
  EXPECT_TRUE(WaitFor([&] { return Shows(x, y, GameDataSet::kGreen); }))
      << "the click did not reach the game";

  // Enter does the same.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  Press(XK_Return);
  EXPECT_TRUE(WaitFor([&] { return Shows(x, y, GameDataSet::kBlue); }))
      << "the key did not reach the game";

  // The window's close button, as the window manager sends it: the quit question comes up
  // (a second window of the same title), and its OK ends the program.
  testkit::SendCloseRequest(display_, window_);
  ::Window box = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (::Window w : GameWindows())
      if (w != window_) box = w;
    return box != 0;
  })) << "no quit question";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the box draw itself
  XSetInputFocus(display_, box, RevertToParent, CurrentTime);
  Press(XK_Return);

  std::optional<int> code;
  ASSERT_TRUE(WaitFor([&] { return (code = Ended()).has_value(); })) << "the program did not end";
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / "VX3_X.SAV"));
}

}  // namespace
