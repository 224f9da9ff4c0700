// The window's rules, driven through the headless backend: the idle loop and the order of
// events, closing, input with its shift state, activation around display switches and
// message boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/window/headless_window.h"
#include "tests/platform/window/shift_text.h"

namespace platform {
namespace {

using Type = WindowEvent::Type;

const char* ButtonText(MouseButton b) {
  return b == MouseButton::kLeft ? "L" : b == MouseButton::kRight ? "R" : "M";
}

// Writes every event as a line; idle calls are answered by a script.
class Recorder : public WindowHandler {
 public:
  std::vector<std::string> log;
  // Returning true asks for another idle call; false lets the loop wait. The default is false, so
  // a run without a script ends once the queue is empty.
  std::function<bool(int)> idle = [](int) { return false; };  // called with the call count
  // Runs inside the key handler, so a test can open a message box or inject events in the middle
  // of the loop.
  std::function<void()> on_key;
  std::function<void()> on_deactivate;
  // The answer to a close query; false keeps the window open.
  bool allow_close = true;

  bool OnIdle() override {
    log.push_back("idle");
    // The count is raised before the call, so a script sees 1 first. It runs on for the recorder's
    // whole life; Take() does not reset it.
    return idle(++idle_calls_);
  }
  void OnActivate() override { log.push_back("activate"); }
  void OnDeactivate() override {
    log.push_back("deactivate");
    if (on_deactivate) on_deactivate();
  }
  void OnPaint() override { log.push_back("paint"); }
  bool OnCloseQuery() override {
    log.push_back("closequery");
    return allow_close;
  }
  void OnClose() override { log.push_back("close"); }
  void OnKeyDown(int key, ShiftState s) override {
    // The line is written before the callback runs, so whatever the callback causes comes after it
    // in the log.
    log.push_back("keydown " + std::to_string(key) + " " + ShiftText(s));
    if (on_key) on_key();
  }
  void OnKeyUp(int key, ShiftState s) override {
    log.push_back("keyup " + std::to_string(key) + " " + ShiftText(s));
  }
  void OnMouseDown(MouseButton b, ShiftState s, int x, int y) override {
    log.push_back(Mouse("down", b, s, x, y));
  }
  void OnMouseUp(MouseButton b, ShiftState s, int x, int y) override {
    log.push_back(Mouse("up", b, s, x, y));
  }
  void OnMouseMove(ShiftState s, int x, int y) override {
    log.push_back("move " + ShiftText(s) + " " + Position(x, y));
  }
  void OnDoubleClick() override { log.push_back("dblclick"); }
  void OnWheelUp(ShiftState s, int x, int y) override {
    log.push_back("wheelup " + ShiftText(s) + " " + Position(x, y));
  }
  void OnWheelDown(ShiftState s, int x, int y) override {
    log.push_back("wheeldown " + ShiftText(s) + " " + Position(x, y));
  }

  // Hands over the lines and leaves the log empty, so the next check sees only what came since.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

 private:
  static std::string Position(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  // Gives lines such as "down L l 10,20": what happened, the button, the shift state, the
  // position.
  static std::string Mouse(const char* what, MouseButton b, ShiftState s, int x, int y) {
    return std::string(what) + " " + ButtonText(b) + " " + ShiftText(s) + " " + Position(x, y);
  }
  int idle_calls_ = 0;
};

using Log = std::vector<std::string>;

// Gives each test a fresh window on a 1920x1080 desktop, a recorder as its handler and a fake
// clock in place of the real one.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(&clock_);
    window_.SetHandler(&recorder_);
  }
  // The clock is set globally but belongs to the fixture, so it must be unset before the fixture's
  // members are destroyed.
  void TearDown() override { SetClock(nullptr); }

  // Runs the loop until it would wait for ever, and answers what the handler saw, idle
  // calls left out.
  Log RunDry() {
    window_.Run();
    Log out;
    // The loop keeps the vector returned by Take() alive until it ends, so the lines can be moved
    // out of it.
    for (std::string& line : recorder_.Take())
      if (line != "idle") out.push_back(std::move(line));
    return out;
  }

  FakeClock clock_{1000};
  HeadlessWindow window_{{1920, 1080}};
  Recorder recorder_;
};

// Both queued events come before the first idle call. That call injects a key release and asks for
// more, so the release is delivered before the second call. The third call answers false, the
// queue is empty, and Run returns with ran_dry() true.
TEST_F(GameWindowTest, IdleRunsWhenTheQueueIsEmptyAndAgainWhileItAsks) {
  window_.Inject(WindowEvent::KeyDown(vk::kLetterA));
  window_.Inject(WindowEvent::MouseMove(10, 20));
  recorder_.idle = [&](int call) {
    if (call == 1) window_.Inject(WindowEvent::KeyUp(vk::kLetterA));
    return call < 3;  // the third call lets the window wait
  };
  window_.Run();
  EXPECT_EQ(recorder_.log,
            (Log{"keydown 65 -", "move - 10,20", "idle", "keyup 65 -", "idle", "idle"}));
  EXPECT_TRUE(window_.ran_dry());
}

// A window terminated before Run delivers neither its queued key nor an idle call. The second
// window is ended from inside its second idle call: the true returned there no longer counts, and
// ran_dry() stays false because the loop did not stop for lack of events.
TEST_F(GameWindowTest, TerminateEndsTheLoopAndBeforeRunNothingRuns) {
  window_.Terminate();
  window_.Inject(WindowEvent::KeyDown(vk::kEnter));
  window_.Run();
  EXPECT_TRUE(recorder_.log.empty());

  HeadlessWindow second;
  Recorder recorder;
  second.SetHandler(&recorder);
  recorder.idle = [&](int call) {
    if (call == 2) second.Terminate();
    return true;
  };
  second.Run();
  EXPECT_EQ(recorder.log, (Log{"idle", "idle"}));
  EXPECT_FALSE(second.ran_dry());
}

// The refused request leaves one closequery and no close, and the key queued behind it still
// arrives. The first idle call then allows closing and calls Close() itself, which asks again and
// succeeds. Idle returns true, yet no second idle call follows a close.
TEST_F(GameWindowTest, CloseAsksTheHandlerWhichMayRefuse) {
  recorder_.allow_close = false;
  window_.Inject(WindowEvent::Of(Type::kCloseRequest));
  window_.Inject(WindowEvent::KeyDown(vk::kSpace));
  recorder_.idle = [&](int call) {
    if (call == 1) {
      recorder_.allow_close = true;
      EXPECT_TRUE(window_.Close());  // as the game's own quit does
    }
    return true;
  };
  window_.Run();
  EXPECT_EQ(recorder_.log, (Log{"closequery", "keydown 32 -", "idle", "closequery", "close"}));
  EXPECT_FALSE(window_.ran_dry());
  // Closed once: a later request finds the window closed.
  EXPECT_TRUE(window_.Close());
  // Still the five lines from before: closing a closed window answers true without asking or
  // telling the handler again.
  EXPECT_EQ(recorder_.log.size(), 5u);
}

// The handler gets no closequery, though it would have agreed, and the key queued behind the
// request is dropped.
TEST_F(GameWindowTest, QuitRequestClosesWithoutAsking) {
  window_.Inject(WindowEvent::Of(Type::kQuitRequest));
  window_.Inject(WindowEvent::KeyDown(vk::kSpace));
  window_.Run();
  EXPECT_EQ(recorder_.log, (Log{"close"}));
}

TEST_F(GameWindowTest, AQueueThatRefillsItselfHoldsBackNeitherInputNorAClose) {
  // Each deactivation answered with another switch: the window's own queue never empties.
  int switches = 0;
  // Every switch queues a deactivation and every deactivation makes a switch. The limit of 50 ends
  // the test if the close is never reached.
  recorder_.on_deactivate = [&] {
    if (++switches == 50)
      window_.Terminate();  // the loop never let the close through
    else
      window_.SetFullScreen(!window_.IsFullScreen());
  };
  ASSERT_TRUE(window_.SetFullScreen(true));
  window_.Inject(WindowEvent::KeyDown(vk::kSpace));
  window_.Inject(WindowEvent::Of(Type::kCloseRequest));
  window_.Run();
  // Fewer than 50 switches proves that the close ended the loop, not the Terminate call above.
  EXPECT_LT(switches, 50);
  // How many deactivations slip in between is left open, so they are removed. Idle lines are not
  // removed: none are expected, as the queue never empties.
  std::erase(recorder_.log, "deactivate");
  EXPECT_EQ(recorder_.log, (Log{"keydown 32 -", "closequery", "close"}));
}

TEST_F(GameWindowTest, ExposeRepaintsTheLastPictureThenTellsTheHandler) {
  window_.Inject(WindowEvent::Of(Type::kExpose));
  EXPECT_EQ(RunDry(), (Log{"paint"}));
  EXPECT_EQ(window_.repaints(), 1);
}

// Held buttons are tracked by the window from presses and releases, while the control state comes
// with each event. That is why the right press after the control move reads "lr" without C. A
// press counts its own button as held; a release no longer does.
TEST_F(GameWindowTest, MouseCarriesItsButtonsDoubleClicksAndWheelNotches) {
  WindowEvent ctrl_move = WindowEvent::MouseMove(30, 40);
  ctrl_move.mods = shift::kCtrl;
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 10, 20));
  window_.Inject(ctrl_move);
  window_.Inject(WindowEvent::MouseDown(MouseButton::kRight, 31, 41));
  window_.Inject(WindowEvent::KeyDown(vk::kCtrl, shift::kCtrl));
  window_.Inject(WindowEvent::MouseUp(MouseButton::kLeft, 32, 42));
  window_.Inject(WindowEvent::MouseUp(MouseButton::kRight, 32, 42));
  // One event of two notches becomes two wheelup calls. A wheel event has no position of its own,
  // so the last mouse position, 32,42, is used.
  window_.Inject(WindowEvent::Wheel(2));
  window_.Inject(WindowEvent::Wheel(-1));
  // Presses in a row: the second and the fourth complete double clicks.
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 5, 6, 2));
  window_.Inject(WindowEvent::MouseUp(MouseButton::kLeft, 5, 6));
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 5, 6, 3));
  window_.Inject(WindowEvent::MouseUp(MouseButton::kLeft, 5, 6));
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 5, 6, 4));
  // The left button is still down from the press before, hence "lm2". A second middle press
  // carries the double mark but brings no dblclick line.
  window_.Inject(WindowEvent::MouseDown(MouseButton::kMiddle, 5, 6, 2));
  EXPECT_EQ(RunDry(),
            (Log{"down L l 10,20", "move Cl 30,40", "down R lr 31,41", "keydown 17 Clr",
                 "up L r 32,42", "up R - 32,42", "wheelup - 32,42", "wheelup - 32,42",
                 "wheeldown - 32,42", "dblclick", "down L l2 5,6", "up L - 5,6", "down L l 5,6",
                 "up L - 5,6", "dblclick", "down L l2 5,6", "down M lm2 5,6"}));
}

// No release is injected, yet the move after the loss reads "-": a button let go over another
// program would otherwise stay held.
TEST_F(GameWindowTest, LosingTheFocusForgetsTheButtonsHeld) {
  window_.Inject(WindowEvent::Of(Type::kFocusGained));
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 1, 1));
  window_.Inject(WindowEvent::Of(Type::kFocusLost));
  window_.Inject(WindowEvent::MouseMove(2, 2));
  EXPECT_EQ(RunDry(), (Log{"activate", "down L l 1,1", "deactivate", "move - 2,2"}));
}

TEST_F(GameWindowTest, FullScreenMapsPositionsAndReadsAsAn800x600Screen) {
  EXPECT_EQ(window_.ScreenSize(), (PixelSize{1920, 1080}));
  ASSERT_TRUE(window_.SetFullScreen(true));
  EXPECT_TRUE(window_.IsFullScreen());
  EXPECT_EQ(window_.ScreenSize(), (PixelSize{800, 600}));
  EXPECT_EQ(window_.DesktopSize(), (PixelSize{1920, 1080}));
  // The picture is 1440 wide with bars of 240, a scale of 1.8: (960 - 240) / 1.8 = 400 and 540 /
  // 1.8 = 300. The move to 1700 lies on the right bar, past the last picture column 1679, and is
  // held to 799.
  window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 960, 540));
  window_.Inject(WindowEvent::MouseMove(1700, 1079));
  window_.Inject(WindowEvent::Wheel(1));
  EXPECT_EQ(RunDry(),
            (Log{"deactivate", "down L l 400,300", "move l 799,599", "wheelup l 799,599"}));
  ASSERT_TRUE(window_.SetFullScreen(false));
  // Back in the 800x600 window nothing is scaled: 960 is held to the last column, 799, and 540
  // stays.
  window_.Inject(WindowEvent::MouseUp(MouseButton::kLeft, 960, 540));
  EXPECT_EQ(RunDry(), (Log{"deactivate", "up L - 799,540"}));  // window pixels again
  EXPECT_EQ(window_.ScreenSize(), (PixelSize{1920, 1080}));
}

// Each row starts with a shown window that has the focus and has told the handler so, then
// takes its steps: "full" / "window" switch the display (the answer must be true), "fails"
// makes the next switches fail (their answer must be false), "lost" / "gained" are focus
// changes from the desktop, and "run" runs the loop until it waits (past any settling time).
TEST_F(GameWindowTest, DisplaySwitchesAreFollowedByExactlyOneDeactivation) {
  struct Row {
    const char* what;
    std::vector<std::string> steps;
    Log seen;
    bool full_screen;
  };
  // A switch queues its deactivation at once, so two switches before a run still give two. Focus
  // changes are swallowed only until a run lets the switch settle. If the focus is lost in that
  // time and not regained, the switch's own deactivation stands for it, and the later gain is told
  // as an activation.
  const Row rows[] = {
      {"entering full screen", {"full", "run"}, {"deactivate"}, true},
      {"the switch's own focus blip is swallowed",
       {"full", "lost", "gained", "run"},
       {"deactivate"},
       true},
      {"and so is the blip of the switch back",
       {"full", "run", "window", "lost", "gained", "run"},
       {"deactivate", "deactivate"},
       false},
      {"a real focus loss after the switch is delivered",
       {"full", "run", "lost", "run"},
       {"deactivate", "deactivate"},
       true},
      {"back and forth", {"full", "run", "window", "run"}, {"deactivate", "deactivate"}, false},
      {"two switches before the loop runs",
       {"full", "window", "run"},
       {"deactivate", "deactivate"},
       false},
      {"asking for the mode that is on is no switch",
       {"full", "full", "run"},
       {"deactivate"},
       true},
      {"window mode at start is no switch", {"window", "run"}, {}, false},
      {"a failed switch changes nothing", {"fails", "full", "run"}, {}, false},
      {"focus lost while settling and not back: no second deactivation",
       {"full", "lost", "run", "gained", "run"},
       {"deactivate", "activate"},
       true},
      {"after settling, leaving and coming back are told",
       {"full", "run", "lost", "run", "gained", "run"},
       {"deactivate", "deactivate", "activate"},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row gets its own window and recorder, so a display mode or failure set by one row
    // cannot reach the next.
    HeadlessWindow window;
    Recorder recorder;
    window.SetHandler(&recorder);
    window.Show();
    window.Inject(WindowEvent::Of(Type::kFocusGained));
    window.Run();
    // Takes the starting lines out of the log, so that the row's expectation holds only what its
    // steps caused.
    ASSERT_EQ(recorder.Take(), (Log{"activate", "idle"}));
    bool fails = false;
    for (const std::string& step : row.steps) {
      if (step == "full" || step == "window") {
        // Asking for the mode already on also answers true, though it causes no deactivation.
        EXPECT_EQ(window.SetFullScreen(step == "full"), !fails) << step;
      } else if (step == "fails") {
        fails = true;
        window.SetFullScreenFails(true);
      } else if (step == "lost" || step == "gained") {
        window.Inject(WindowEvent::Of(step == "lost" ? Type::kFocusLost : Type::kFocusGained));
      } else {
        window.Run();
      }
    }
    Log seen;
    for (const std::string& line : recorder.Take())
      if (line != "idle") seen.push_back(line);
    EXPECT_EQ(seen, row.seen);
    EXPECT_EQ(window.IsFullScreen(), row.full_screen);
  }
}

// A message box that plays what the desktop does while it is open.
class ScriptedBox final : public MessageSink {
 public:
  // Called while the box is open, so events injected here reach the window before the box returns.
  std::function<void()> while_open;
  void ShowMessage(std::string_view) override {
    if (while_open) while_open();
  }
  bool AskOkCancel(std::string_view, std::string_view) override {
    if (while_open) while_open();
    return false;
  }
};

// Three cases follow: the focus returns while the box is open, after it has closed, or not in
// time. Only the last is told to the handler as a deactivation.
TEST_F(GameWindowTest, MessageBoxesBlockInputAndTheirFocusIsNoDeactivation) {
  ScriptedBox box;
  window_.SetNativeMessageBox(&box);
  window_.Show();
  window_.Inject(WindowEvent::Of(Type::kFocusGained));
  EXPECT_EQ(RunDry(), (Log{"activate"}));

  // Of these six events only the expose gets through, as "paint". The click and the key are
  // dropped, not kept for later, and the loss and gain of focus cancel out.
  box.while_open = [&] {
    window_.Inject(WindowEvent::Of(Type::kFocusLost));
    window_.Inject(WindowEvent::MouseDown(MouseButton::kLeft, 5, 5));
    window_.Inject(WindowEvent::KeyDown(vk::kEnter));
    window_.Inject(WindowEvent::MouseUp(MouseButton::kLeft, 5, 5));
    window_.Inject(WindowEvent::Of(Type::kExpose));
    window_.Inject(WindowEvent::Of(Type::kFocusGained));
  };
  recorder_.on_key = [&] {
    recorder_.on_key = nullptr;
    EXPECT_FALSE(window_.MessageBox().AskOkCancel("q", "c"));
    window_.Inject(WindowEvent::KeyDown(vk::kSpace));  // after the box: the game's again
  };
  window_.Inject(WindowEvent::KeyDown(vk::kEscape));
  EXPECT_EQ(RunDry(), (Log{"keydown 27 -", "paint", "keydown 32 -"}));

  // The focus comes back late, after the box has closed: still the box's.
  box.while_open = [&] { window_.Inject(WindowEvent::Of(Type::kFocusLost)); };
  window_.MessageBox().ShowMessage("m");
  window_.Inject(WindowEvent::Of(Type::kFocusGained));
  EXPECT_EQ(RunDry(), Log{});

  // The player went to another program while the box was open: told once it has settled.
  window_.MessageBox().ShowMessage("m");
  // The script set above still runs, so this box takes the focus again, but no gain follows before
  // the loop runs.
  EXPECT_EQ(RunDry(), (Log{"deactivate"}));
  window_.Inject(WindowEvent::Of(Type::kFocusGained));
  EXPECT_EQ(RunDry(), (Log{"activate"}));
}

TEST_F(GameWindowTest, HeadlessWindowRecordsWhatItIsAsked) {
  window_.SetCaption("caption");
  window_.SetMessageTitle("title");
  window_.SetCursorShape(CursorShape::kBusy);
  window_.SetCursorVisible(false);
  EXPECT_FALSE(window_.IsShown());
  window_.Show();
  EXPECT_TRUE(window_.IsShown());
  EXPECT_EQ(window_.caption(), "caption");
  EXPECT_EQ(window_.message_title(), "title");
  EXPECT_EQ(window_.cursor_shape(), CursorShape::kBusy);
  EXPECT_FALSE(window_.cursor_visible());

  window_.MessageBox().ShowMessage("\x83\x58");
  // No native box is set here, so the window records the message itself, with its Shift-JIS bytes
  // unchanged.
  EXPECT_EQ(window_.recorded_messages().Messages(), std::vector<std::string>{"\x83\x58"});

  // A 3x2 overlay frame with padded rows: B, G, R, X.
  const uint8_t frame[] = {1,  2,  3,  0, 4,  5,  6,  0, 7,  8,  9,  0, 99, 99,
                           10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0, 99, 99};
  // A row takes 14 bytes: three pixels of 4 and 2 of padding. Pixel (2, 1) starts at 14 + 2 * 4 =
  // 22, where the bytes 16, 17, 18 read as 0x121110, with red highest and the fourth byte left
  // out.
  window_.ShowOverlayFrame(frame, 3, 2, 14);
  EXPECT_TRUE(window_.overlay_visible());
  EXPECT_EQ(window_.overlay_size(), (PixelSize{3, 2}));
  EXPECT_EQ(window_.OverlayPixelAt(0, 0), 0x030201u);
  EXPECT_EQ(window_.OverlayPixelAt(2, 1), 0x121110u);
  window_.HideOverlay();
  EXPECT_FALSE(window_.overlay_visible());
  // The count is of frames shown; hiding the overlay does not reset it.
  EXPECT_EQ(window_.overlay_frames(), 1);
}

}  // namespace
}  // namespace platform
