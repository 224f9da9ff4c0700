// A small window manager (evilwm) on the virtual X server of a window test, as on a desktop:
// full screen, focus and the frames around windows are then its job. Header only, like the
// other X helpers; include it after every other header (Xlib's macros).
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace testkit {

class XWindowManager {
 public:
  XWindowManager() = default;
  XWindowManager(const XWindowManager&) = delete;
  XWindowManager& operator=(const XWindowManager&) = delete;

  // Starts it and waits until it has announced itself on the root window; false when it
  // could not be started.
  bool Start() {
    char* const argv[] = {const_cast<char*>("evilwm"), const_cast<char*>("-fn"),
                          const_cast<char*>("fixed"), nullptr};
    if (posix_spawnp(&pid_, "evilwm", nullptr, nullptr, argv, environ) != 0) return false;
    // The server may still be taking down the previous test's connections, so the connection
    // is tried a while.
    Display* display = nullptr;
    for (int i = 0; i < 80 && !display; ++i) {
      display = XOpenDisplay(nullptr);
      if (!display) Pause();
    }
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
      Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      running = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                count == 1;
      if (data) XFree(data);
      if (!running) Pause();
    }
    XCloseDisplay(display);
    return running;
  }

  ~XWindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

  pid_t pid_ = -1;
};

}  // namespace testkit
