// The real program on the virtual X server of a window test: started with its own settings
// and runtime folders, its window found by its title, driven through XTest (pointer, held
// clicks, keys, the focus, the close button, signals) and read back from the X server.
// Positions are the game's 800x600 pixels, found in the window where it shows them (scaled
// and centred in full screen); Pixels reads the window's own pixels. Header only: the test
// support library itself has no window. Include it after every other header: Xlib defines
// macros (None, Bool, Status) that clash with names elsewhere.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/x11_pixels.h"
#include "tests/support/x11_window.h"

namespace testkit {

class XProgram {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kStageTimeout = std::chrono::seconds(30);

  // Opens the display of $DISPLAY; false when there is none or it lacks XTest.
  bool Connect() {
    if (!std::getenv("DISPLAY")) return false;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    XSetErrorHandler(IgnoreXError);
    int event_base, error_base, major, minor;
    return XTestQueryExtension(display_, &event_base, &error_base, &major, &minor);
  }

  ~XProgram() {
    Kill();
    if (display_) XCloseDisplay(display_);
  }

  // Starts program with XDG_CONFIG_HOME = config_home and its runtime files in runtime.
  bool Start(const std::string& program, const std::filesystem::path& config_home,
             const std::filesystem::path& runtime) {
    std::vector<std::string> env = {
        std::string("DISPLAY=") + std::getenv("DISPLAY"),
        "HOME=" + (runtime / "home").string(),
        "XDG_CONFIG_HOME=" + config_home.string(),
        "XDG_RUNTIME_DIR=" + runtime.string(),
        "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy",
        // A desktop's locale: message boxes on X11 draw UTF-8 text only under one.
        "LANG=C.UTF-8",
#ifdef VX3_LSAN_SUPPRESSIONS
        // Leaks are checked, all but those of SDL's own libraries.
        std::string("LSAN_OPTIONS=suppressions=") + VX3_LSAN_SUPPRESSIONS,
#endif
    };
    if (const char* xauth = std::getenv("XAUTHORITY"))
      env.push_back(std::string("XAUTHORITY=") + xauth);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    window_ = 0;
    return posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
  }

  // Waits until the program's window (titled caption, UTF-8) is viewable.
  bool FindWindow(const std::string& caption) {
    return WaitFor([&] {
      std::vector<::Window> found;
      FindWindows(DefaultRootWindow(display_), caption, found);
      if (found.empty()) return false;
      window_ = found.front();
      return true;
    });
  }

  // Every viewable window titled caption other than the program's main window (message
  // boxes).
  std::vector<::Window> OtherWindows(const std::string& caption) {
    std::vector<::Window> found, others;
    FindWindows(DefaultRootWindow(display_), caption, found);
    for (::Window w : found)
      if (w != window_) others.push_back(w);
    return others;
  }

  // Waits until check passes; false when the stage's time ran out.
  static bool WaitFor(const std::function<bool()>& check,
                      std::chrono::milliseconds timeout = kStageTimeout) {
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
      if (check()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }

  std::optional<uint32_t> Pixel(int x, int y) {
    const auto [wx, wy] = InWindow(x, y);
    return ReadWindowPixel(display_, window_, wx, wy);
  }
  bool Shows(int x, int y, uint32_t rgb) {
    return Pixel(x, y) == rgb;
  }

  // The pixels of a rectangle as 0xRRGGBB, rows top-down; empty when it cannot be read.
  std::vector<uint32_t> Pixels(int x, int y, int w, int h) {
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return {};
    auto channel = [](unsigned long pixel, unsigned long mask) {
      return static_cast<uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xFF;
    };
    std::vector<uint32_t> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const unsigned long p = XGetPixel(image, col, row);
        out.push_back(channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                      channel(p, image->blue_mask));
      }
    XDestroyImage(image);
    return out;
  }

  // The window's size and the screen's.
  std::pair<int, int> WindowSize() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    return {attributes.width, attributes.height};
  }
  std::pair<int, int> ScreenSize() {
    return {DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
  }
  // Where a window lies on the screen, and its size.
  struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Frame FrameOf(::Window other) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, other, &attributes);
    Frame frame{0, 0, attributes.width, attributes.height};
    ::Window child;
    XTranslateCoordinates(display_, other, DefaultRootWindow(display_), 0, 0, &frame.x, &frame.y,
                          &child);
    return frame;
  }
  // The window pixel that shows the middle of game pixel (x, y): the picture fills the window
  // as far as its aspect allows, centred.
  std::pair<int, int> InWindow(int x, int y) {
    const auto [width, height] = WindowSize();
    const double scale = std::min(width / 800.0, height / 600.0);
    const double left = (width - 800 * scale) / 2, top = (height - 600 * scale) / 2;
    return {static_cast<int>(left + (x + 0.5) * scale), static_cast<int>(top + (y + 0.5) * scale)};
  }

  void PointAt(int x, int y) {
    const auto [wx, wy] = InWindow(x, y);
    int root_x = 0, root_y = 0;
    ::Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), wx, wy, &root_x, &root_y,
                          &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a frame sees the hover
  }
  // A left click at (x, y), held as a player holds it: the game drops a press released
  // before its next frame. The pointer arrives in two moves, as a hand moves it: a screen
  // whose first receiver takes the first move (a focus leaving an item) gives the next
  // receiver only the second.
  void Click(int x, int y, unsigned button = 1) {
    PointAt(x - 2, y - 2);
    PointAt(x, y);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
  }
  // A mouse button goes down or up where the pointer is.
  void Button(bool down, unsigned button = 1) {
    XTestFakeButtonEvent(display_, button, down, CurrentTime);
    XSync(display_, False);
  }
  // The pointer to the middle of another window (a message box).
  void PointAtMiddle(::Window other) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, other, &attributes);
    int root_x = 0, root_y = 0;
    ::Window child;
    XTranslateCoordinates(display_, other, DefaultRootWindow(display_), attributes.width / 2,
                          attributes.height / 2, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XSync(display_, False);
  }
  void Press(KeySym sym, ::Window to = 0) {
    XSetInputFocus(display_, to ? to : window_, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
    XSync(display_, False);
  }
  // A key pressed while modifier (a modifier key) is held: Alt+Enter.
  void PressWith(KeySym modifier, KeySym sym) {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), False, CurrentTime);
    XSync(display_, False);
  }
  // The keyboard focus goes to a small window of another program, as when the player clicks
  // one, or back to the program's window (the other window goes).
  void FocusAway() {
    if (!other_) {
      other_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 40, 40, 0, 0, 0);
      XMapRaised(display_, other_);
      WaitFor([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, other_, &attributes) &&
               attributes.map_state == IsViewable;
      });
    }
    XSetInputFocus(display_, other_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  void FocusBack() {
    if (other_) XDestroyWindow(display_, std::exchange(other_, 0));
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  void RequestClose() {
    SendCloseRequest(display_, window_);
  }
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // Closes the window as its close button does and answers the quit question (a second
  // window titled caption) with Enter. The exit code; nothing when no question came or the
  // program did not end.
  std::optional<int> CloseAndConfirm(const std::string& caption) {
    RequestClose();
    std::vector<::Window> box;
    if (!WaitFor([&] { return !(box = OtherWindows(caption)).empty(); })) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the box draw itself
    Press(XK_Return, box.front());
    std::optional<int> code;
    WaitFor([&] { return (code = Ended()).has_value(); });
    return code;
  }

  // The exit code once the program ended, or nothing while it runs.
  std::optional<int> Ended() {
    if (pid_ <= 0) return -1;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  static bool Viewable(Display* display, ::Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  }
  void FindWindows(::Window window, const std::string& title, std::vector<::Window>& found) {
    if (NetWmName(display_, window) == title && Viewable(display_, window)) found.push_back(window);
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) FindWindows(children[i], title, found);
      if (children) XFree(children);
    }
  }

  Display* display_ = nullptr;
  ::Window window_ = 0;
  ::Window other_ = 0;  // another program's window, while it has the focus
  pid_t pid_ = -1;
};

}  // namespace testkit
