// The SDL window on a virtual X server (the test runs under xvfb-run) with a small window
// manager, as on a desktop, and without one: the window is created hidden and shown, shows a
// picture that is read back from the X server, receives keys, clicks and the wheel sent
// through the X server (XTest), switches to full screen and back with the picture scaled and
// the mouse mapped, shows the movie's overlay, and closes through the window manager's close
// request; no press is lost around a message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/window/sdl_window.h"
#include "tests/platform/window/shift_text.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/x11_pixels.h"
#include "tests/support/x11_window.h"
#include "tests/support/x_window_manager.h"

namespace platform {
namespace {

// Runs a real window's event loop and scripts it from within. A test builds a list of stages and
// gives it to a Driver, which is also the window's handler: idle calls start a stage or poll its
// condition, while the other callbacks fill the record those conditions read. Input is sent to the
// X server and has to come back through the loop. A message box blocks that loop, so a second
// thread with its own connection answers it. The fixture sets up the window and borrows its X
// handles, so these are valid only until teardown.
constexpr uint32_t kStageTimeoutMs = 10000;
// A switch of the display mode settles within this time; activation is judged after it.
constexpr uint32_t kSettleMs = 800;

// What the callbacks reported. Has looks for a whole line anywhere in the log, whatever its order
// or number of repeats, so a stage that must tell new input from old clears lines first.
struct Seen {
  std::vector<std::string> lines;
  int deactivations = 0;
  int activations = 0;
  int close_queries = 0;
  bool closed = false;

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// One step of the test: an action, then a condition awaited while the loop runs.
struct Stage {
  const char* what;
  // Runs once and may be empty for a stage that just waits. done is called without such a check,
  // so it must be set.
  std::function<void()> start;
  std::function<bool()> done;
  // done is not asked before this time has passed since the start. A condition such as "exactly
  // one deactivation" thereby also catches a second one that arrives late.
  uint32_t at_least_ms = 0;
};

class Driver : public WindowHandler {
 public:
  Driver(GameWindow& window, std::vector<Stage> stages)
      : window_(window), stages_(std::move(stages)) {}

  Seen seen;
  std::string failure;

  // One call starts a stage, finishes it or times it out, so done is first polled on a later call,
  // when the loop has come round again. done is tried before the timeout: a stage whose start
  // blocked for longer than the limit still passes if its condition holds.
  bool OnIdle() override {
    if (next_ >= stages_.size()) return false;
    Stage& stage = stages_[next_];
    // Read before start runs, so the time a blocking start takes counts towards at_least_ms and
    // the timeout. The unsigned difference stays right when the tick counter wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t now = SDL_GetTicks();
    if (!started_) {
      started_ = true;
      started_at_ = now;
      if (stage.start) stage.start();
    } else if (now - started_at_ >= stage.at_least_ms && stage.done()) {
      ++next_;
      // Makes the next idle call start the following stage and take a new start time.
      started_ = false;
    } else if (now - started_at_ > kStageTimeoutMs) {
      failure = std::string("timed out: ") + stage.what;
      window_.Terminate();
    }
    // Keeps the polling from using a whole core while a stage waits.
    SDL_Delay(5);
    return true;
  }
  void OnActivate() override { ++seen.activations; }
  void OnDeactivate() override { ++seen.deactivations; }
  bool OnCloseQuery() override { return ++seen.close_queries > 1; }  // the first is refused
  void OnClose() override { seen.closed = true; }
  void OnKeyDown(int key, ShiftState s) override {
    seen.lines.push_back("keydown " + std::to_string(key) + " " + ShiftText(s));
  }
  void OnKeyUp(int key, ShiftState s) override {
    seen.lines.push_back("keyup " + std::to_string(key) + " " + ShiftText(s));
  }
  std::function<void()> on_mouse_down;  // once, for the next press

  void OnMouseDown(MouseButton b, ShiftState s, int x, int y) override {
    // The hook is emptied before it runs, so a press handled while it is still running cannot run
    // it again. The line is logged after the hook returns; a stage that finds it therefore knows
    // that the box has been closed.
    if (on_mouse_down) std::exchange(on_mouse_down, nullptr)();
    seen.lines.push_back("down " + std::to_string(static_cast<int>(b)) + " " + ShiftText(s) + " " +
                         std::to_string(x) + "," + std::to_string(y));
  }
  void OnMouseUp(MouseButton b, ShiftState s, int x, int y) override {
    seen.lines.push_back("up " + std::to_string(static_cast<int>(b)) + " " + ShiftText(s) + " " +
                         std::to_string(x) + "," + std::to_string(y));
  }
  void OnDoubleClick() override { seen.lines.push_back("dblclick"); }
  void OnWheelUp(ShiftState, int x, int y) override {
    seen.lines.push_back("wheelup " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnWheelDown(ShiftState, int x, int y) override {
    seen.lines.push_back("wheeldown " + std::to_string(x) + "," + std::to_string(y));
  }

 private:
  GameWindow& window_;
  std::vector<Stage> stages_;
  std::size_t next_ = 0;
  bool started_ = false;
  uint32_t started_at_ = 0;
};

using testkit::NetWmName;

// The player at a message box, on a connection of its own (the window's thread waits inside
// the box): once the box titled title is up, presses Enter in it.
class PlayerAtBox {
 public:
  // With let_go, the player first lets the left button go over the box: the box came up
  // while it was held.
  explicit PlayerAtBox(std::string title, bool let_go = false)
      : thread_([this, title = std::move(title), let_go] { Play(title, let_go); }) {}
  // Leaving the scope waits for the player's thread, which uses members of this object.
  ~PlayerAtBox() { thread_.join(); }
  bool answered() const { return answered_; }

 private:
  // Searches depth first, because a window manager may put the box inside a frame window instead
  // of directly under the root. Gives 0 if no window has the title, or if a window's children
  // cannot be queried.
  static ::Window Find(Display* display, ::Window window, const std::string& title) {
    if (NetWmName(display, window) == title) return window;
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i], title);
      if (children) XFree(children);
    }
    return found;
  }

  void Play(const std::string& title, bool let_go) {
    // The box is shown by a forked process: stay clear of Xlib's and the allocator's locks
    // while the window's thread forks it.
    SDL_Delay(1000);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    ::Window box = 0;
    // 400 tries with 25 ms between them wait about ten seconds for the box, on top of the first
    // second.
    for (int i = 0; i < 400 && !box; ++i) {
      box = Find(display, DefaultRootWindow(display), title);
      // A window can carry its title before it is mapped, and X refuses the focus to one that is
      // not viewable. Such a find is reset to 0 and the search goes on.
      XWindowAttributes attributes{};
      if (box &&
          (!XGetWindowAttributes(display, box, &attributes) || attributes.map_state != IsViewable))
        box = 0;
      if (!box) SDL_Delay(25);
    }
    if (box && let_go) {
      int x = 0, y = 0;
      ::Window child;
      // XTest moves the pointer in root coordinates, so the point (20, 20) inside the box is
      // translated first.
      XTranslateCoordinates(display, box, DefaultRootWindow(display), 20, 20, &x, &y, &child);
      XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
      // Just the release: the press was sent by the stage that caused the box to open.
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      // Waits until the server has handled the release, so that it comes before the focus change
      // and Enter.
      XSync(display, False);
    }
    if (box) {
      // Faked keys go to the window that has the focus; without this, Enter could land in the game
      // window.
      XSetInputFocus(display, box, RevertToParent, CurrentTime);
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), True, CurrentTime);
      XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Return), False, CurrentTime);
      XSync(display, False);
      answered_ = true;
    }
    XCloseDisplay(display);
  }

  // Set once Enter has been sent. It stays false if the display cannot be opened or the box never
  // appears. Atomic because the player's thread writes it and the window's thread reads it.
  std::atomic<bool> answered_{false};
  // Must stay the last member: members are initialised in declaration order, so the flag exists
  // before the thread that sets it starts.
  std::thread thread_;
};

class WindowSdlTest : public ::testing::Test {
 protected:
  // Full screen is the window manager's job where there is one, the window's own where not.
  virtual bool WithWindowManager() const { return true; }

  // The order matters: the window manager runs before there is a window to manage, and the driver
  // hint is set before SDL starts its video, which is when it is read.
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
    if (WithWindowManager()) {
      ASSERT_TRUE(wm_.emplace().Start()) << "evilwm is missing (scripts/install-deps installs it)";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    window_ = SdlWindow::Create("vx3");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the caller's version to be filled in beforehand.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_->sdl_window(), &info)) << SDL_GetError();
    // The x11 member of the union read next is meaningful just for this subsystem.
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    // The handler is process-wide, so it also covers the player's connection, whose search can
    // meet windows that vanish meanwhile. Xlib's default handler would end the process on such an
    // error.
    XSetErrorHandler(testkit::IgnoreXError);
    int event_base, error_base, major, minor;
    ASSERT_TRUE(XTestQueryExtension(display_, &event_base, &error_base, &major, &minor));
    // A picture of four quadrants.
    picture_.assign(std::size_t{800} * 600 * 3, 0);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) Put(x, y, QuadrantColour(x, y));
  }

  void TearDown() override {
    // The window goes before SDL is shut down, since it still needs SDL for its own cleanup.
    window_.reset();
    SDL_Quit();  // also ends SDL's D-Bus connection
  }

  static uint32_t QuadrantColour(int x, int y) {
    static constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Top left is entry 0, top right 1, bottom left 2 and bottom right 3. For example (399, 299)
    // gives 0, red, and (400, 300) gives 2 + 1 = 3, white.
    return kColours[(y >= 300) * 2 + (x >= 400)];
  }

  void Put(int x, int y, uint32_t rgb) {
    // A row is 800 * 3 = 2400 bytes and the last row is stored first: y = 0 starts at 599 * 2400 =
    // 1437600, and y = 599 at 0.
    uint8_t* p = &picture_[static_cast<std::size_t>(599 - y) * 2400 +
                           static_cast<std::size_t>(x) * 3];  // bottom-up
    // Blue comes first in memory, so red, 0xFF0000, is stored as 00 00 FF.
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
  }

  void PresentAll() { window_->CopyArea({picture_.data(), 800, 600, 2400, 3}, 0, 0, 800, 600); }

  // Asks the X server instead of SDL's flags, so it shows what really reached the display. If the
  // query fails, the zeroed struct reads as IsUnmapped and a waiting stage keeps polling.
  int MapState() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, xwindow_, &attributes);
    return attributes.map_state;
  }

  PixelSize XSize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, xwindow_, &attributes);
    return {attributes.width, attributes.height};
  }

  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  // Reads the pixels back from the server and draws nothing itself, so a stage that needs a fresh
  // picture presents it first.
  bool Shows(const std::vector<Probe>& probes) {
    for (const Probe& p : probes)
      if (testkit::ReadWindowPixel(display_, xwindow_, p.x, p.y) != p.rgb) return false;
    return true;
  }

  // Moves the pointer to (x, y) of the window, through the X server.
  void PointAt(int x, int y) {
    int root_x = 0, root_y = 0;
    ::Window child;
    // The window may sit anywhere on the desktop and inside a frame, while XTest wants root
    // coordinates. The motion is merely queued here; a stage's XFlush or the next round trip sends
    // it.
    XTranslateCoordinates(display_, xwindow_, DefaultRootWindow(display_), x, y, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
  }
  void Click(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
  }
  void Key(KeySym sym, bool down) {
    // XTest presses physical keys, so the symbol is turned into the keycode that the server's
    // keyboard map gives it.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down, CurrentTime);
  }
  void SendCloseRequest() { testkit::SendCloseRequest(display_, xwindow_); }

  std::string WindowName() { return NetWmName(display_, xwindow_); }

  std::optional<testkit::XWindowManager> wm_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Driver> driver_;
  // SDL's own connection, borrowed through the window info: it is not closed here and must not be
  // used after SDL_Quit.
  Display* display_ = nullptr;
  ::Window xwindow_ = 0;
  std::vector<uint8_t> picture_;
};

class WindowSdlDesktopTest : public WindowSdlTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool WithWindowManager() const override { return GetParam(); }
};

TEST_P(WindowSdlDesktopTest, ShowsReceivesInputSwitchesToFullScreenAndCloses) {
  // Created hidden: the window exists on the X server but is not mapped.
  SDL_PumpEvents();
  EXPECT_EQ(MapState(), IsUnmapped);
  EXPECT_TRUE(SDL_GetWindowFlags(window_->sdl_window()) & SDL_WINDOW_HIDDEN);
  window_->SetCaption("『ザンテリオ』 Ver1.10");
  EXPECT_EQ(WindowName(), "『ザンテリオ』 Ver1.10");
  window_->Show();

  const uint32_t kOverlay = 0x336699;
  std::vector<uint8_t> overlay(std::size_t{320} * 240 * 4);
  for (std::size_t i = 0; i < overlay.size(); i += 4) {
    // Blue, green, red in memory make up the 0x336699 the probes look for.
    overlay[i] = 0x99;
    overlay[i + 1] = 0x66;
    overlay[i + 2] = 0x33;
    overlay[i + 3] = 0xAB;  // ignored
  }

  // The lambdas capture by reference: overlay lives until the end of the test, and driver_ is set
  // before the loop calls any of them.
  std::vector<Stage> stages = {
      {"the window is shown", nullptr, [&] { return MapState() == IsViewable; }},
      {"the picture is read back", [&] { PresentAll(); },
       [&] {
         // Presented again on each poll, so that the probes do not depend on one single frame
         // having arrived.
         PresentAll();
         // The four corners show a flipped or swapped picture; the two pixels that meet at the
         // centre show a shift by even one pixel.
         return Shows({{0, 0, 0xFF0000},
                       {799, 0, 0x00FF00},
                       {0, 599, 0x0000FF},
                       {799, 599, 0xFFFFFF},
                       {399, 299, 0xFF0000},
                       {400, 300, 0xFFFFFF}});
       }},
      {"keys, a click, a double click and the wheel arrive translated",
       [&] {
         // Set explicitly, because in the run without a window manager nothing else hands out the
         // focus.
         XSetInputFocus(display_, xwindow_, RevertToParent, CurrentTime);
         PointAt(100, 50);
         Key(XK_Control_L, true);
         Key(XK_a, true);
         Key(XK_a, false);
         Key(XK_Control_L, false);
         Key(XK_Return, true);
         Key(XK_Return, false);
         Click(1);
         // Moving away keeps the next click from counting as the second half of a double click
         // with the first. Of the two clicks here, the second is logged with "l2".
         PointAt(300, 200);
         Click(1);
         Click(1);
         // X reports the wheel as buttons; button 4 is a notch up.
         Click(4);
         XFlush(display_);
       },
       [&] {
         const Seen& s = driver_->seen;
         return s.Has("keydown 17 C") && s.Has("keydown 65 C") && s.Has("keyup 65 C") &&
                s.Has("keydown 13 -") && s.Has("keyup 13 -") && s.Has("down 0 l 100,50") &&
                s.Has("up 0 - 100,50") && s.Has("dblclick") && s.Has("down 0 l2 300,200") &&
                s.Has("wheelup 300,200");
       }},
      {"full screen: a desktop-sized window, one deactivation",
       [&] {
         // Focus changes from the earlier stages must not count towards the one deactivation
         // expected here.
         driver_->seen.deactivations = 0;
         EXPECT_TRUE(window_->SetFullScreen(true));
         EXPECT_EQ(window_->ScreenSize(), (PixelSize{800, 600}));
         // The expected numbers, here and in the probes below, need a virtual screen of 1024x768.
         EXPECT_EQ(window_->DesktopSize(), (PixelSize{1024, 768}));
       },
       [&] {
         return XSize() == PixelSize{1024, 768} && driver_->seen.deactivations == 1;
       },
       kSettleMs},
      {"full screen shows the picture scaled", nullptr,
       [&] {
         PresentAll();
         // The scale is 1024 / 800 = 1.28, so the quadrants meet at (512, 384). The inner probes
         // keep a few pixels away from there, since scaling may blend colours along the edge.
         return Shows({{2, 2, 0xFF0000},
                       {1021, 2, 0x00FF00},
                       {2, 765, 0x0000FF},
                       {1021, 765, 0xFFFFFF},
                       {505, 379, 0xFF0000},
                       {518, 388, 0xFFFFFF}});
       }},
      {"full screen maps the mouse back to 800x600",
       [&] {
         driver_->seen.lines.clear();
         PointAt(512, 384);
         Click(3);
         PointAt(1023, 767);
         Click(1);
         XFlush(display_);
       },
       [&] {
         // 512 / 1.28 = 400 and 384 / 1.28 = 300. The last pixel, (1023, 767), gives 799.2 and
         // 599.2, cut to (799, 599), which is still inside the picture.
         return driver_->seen.Has("down 1 r 400,300") && driver_->seen.Has("down 0 l 799,599");
       }},
      {"the movie's overlay covers the picture, scaled, until hidden",
       [&] { window_->ShowOverlayFrame(overlay.data(), 320, 240, 320 * 4); },
       [&] {
         return Shows({{2, 2, kOverlay}, {1021, 765, kOverlay}, {512, 384, kOverlay}});
       }},
      {"hiding the overlay shows the picture again", [&] { window_->HideOverlay(); },
       [&] {
         // Nothing is presented in this stage, so the window itself has to bring back the last
         // picture.
         return Shows({{2, 2, 0xFF0000}, {1021, 765, 0xFFFFFF}});
       }},
      {"back to the 800x600 window, one deactivation",
       [&] {
         driver_->seen.deactivations = 0;
         EXPECT_TRUE(window_->SetFullScreen(false));
         EXPECT_EQ(window_->ScreenSize(), (PixelSize{1024, 768}));
       },
       [&] {
         return XSize() == PixelSize{800, 600} && driver_->seen.deactivations == 1 &&
                Shows({{0, 0, 0xFF0000}, {799, 599, 0xFFFFFF}});
       },
       kSettleMs},
      {"a refused close request leaves the window open", [&] { SendCloseRequest(); },
       [&] { return driver_->seen.close_queries == 1 && !driver_->seen.closed; }},
      {"an accepted close request ends the loop", [&] { SendCloseRequest(); },
       [] { return false; }},
  };
  driver_ = std::make_unique<Driver>(*window_, std::move(stages));
  window_->SetHandler(driver_.get());
  window_->Run();
  // The last stage's condition is never true. If the second close request did not end the loop,
  // that stage would time out and its name would appear here.
  EXPECT_EQ(driver_->failure, "");
  EXPECT_EQ(driver_->seen.close_queries, 2);
  EXPECT_TRUE(driver_->seen.closed);
  // Detaches the driver, so that destroying the window in TearDown cannot call into it.
  window_->SetHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSdlDesktopTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& desktop) {
                           return desktop.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

// SDL shows the box from a forked process. Under AddressSanitizer a fork while the GL
// driver's worker threads allocate can leave the child stuck on the allocator's lock, so this
// window draws through SDL's software renderer, which starts no threads.
class WindowSdlSoftwareTest : public WindowSdlTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp creates the window, as the renderer is chosen from this hint when
    // it is created.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    WindowSdlTest::SetUp();
  }
};

TEST_F(WindowSdlSoftwareTest, MessageBoxAnswersItsFocusIsNoDeactivationAndTheNextPressCounts) {
  window_->Show();
  std::vector<Stage> stages = {
      {"the window is shown and has the focus",
       [&] {
         PointAt(10, 10);
         XSetInputFocus(display_, xwindow_, RevertToParent, CurrentTime);
       },
       [&] { return MapState() == IsViewable && driver_->seen.activations == 1; }, kSettleMs},
      {"a press opens a box and is let go over it",
       [&] {
         driver_->seen.lines.clear();
         window_->SetMessageTitle("vx3 notice");
         driver_->on_mouse_down = [&] {
           // The player has to exist before the box opens, because ShowMessage blocks this thread
           // until the box is answered.
           PlayerAtBox player("vx3 notice", true);
           window_->MessageBox().ShowMessage("Not loaded");
           EXPECT_TRUE(player.answered());
         };
         PointAt(100, 100);
         // Pressed without a release: the player lets the button go over the box.
         XTestFakeButtonEvent(display_, 1, True, CurrentTime);
         XFlush(display_);
       },
       [&] { return driver_->seen.Has("down 0 l 100,100") && !driver_->on_mouse_down; }, kSettleMs},
      {"then the next click counts",
       [&] {
         PointAt(300, 200);
         // The release went to the box, so this press would be missing if the window still took
         // the left button as held.
         Click(1);
         XFlush(display_);
       },
       [&] { return driver_->seen.Has("down 0 l 300,200"); }},
      {"the box is answered with Enter; neither its focus nor its keys reach the game",
       [&] {
         // The log and both counters start empty, so whatever the condition finds in them came
         // from this box.
         driver_->seen.lines.clear();
         driver_->seen.deactivations = 0;
         driver_->seen.activations = 0;
         PlayerAtBox player("vx3 question");
         // Enter has to choose OK, which is the true answer.
         EXPECT_TRUE(window_->MessageBox().AskOkCancel("Quit?", "vx3 question"));
         EXPECT_TRUE(player.answered());
       },
       [&] {
         return driver_->seen.lines.empty() && driver_->seen.deactivations == 0 &&
                driver_->seen.activations == 0;
       },
       kSettleMs},
      {"done", [&] { window_->Terminate(); }, [] { return false; }},
  };
  driver_ = std::make_unique<Driver>(*window_, std::move(stages));
  window_->SetHandler(driver_.get());
  window_->Run();
  EXPECT_EQ(driver_->failure, "");
  window_->SetHandler(nullptr);
}

}  // namespace
}  // namespace platform
