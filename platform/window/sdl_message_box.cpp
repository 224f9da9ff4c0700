#include "platform/window/sdl_message_box.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/text_encoding.h"
#include "platform/window/box_text_wrap.h"

namespace platform {
namespace {

// Kills the children of this process that run this program: copies made by fork.
void KillForkedCopies() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const pid_t me = ::getpid();
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    std::string stat;
    std::getline(std::ifstream(entry.path() / "stat"), stat);
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) != 2 || parent != me)
      continue;
    std::error_code exe_error;
    if (fs::read_symlink(entry.path() / "exe", exe_error) == self)
      ::kill(static_cast<pid_t>(std::stoi(name)), SIGKILL);
  }
}

// SDL asks the X server for a 12 point font for the box; its em at the display's
// resolution, and no less than the 17 pixels of the 100 dpi fonts that X servers carry.
int BoxFontEm(int display) {
  float dpi = 0;
  if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 || dpi <= 0) dpi = 96;
  return std::max(17, static_cast<int>(std::ceil(12 * dpi / 72)));
}

// The text with line breaks that keep its box within the desktop (the box's own margins and
// a border around it left free); unchanged when the desktop's size is not known.
std::string FitToDesktop(const std::string& text, SDL_Window* parent) {
  const int display = parent ? std::max(SDL_GetWindowDisplayIndex(parent), 0) : 0;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || desktop.w <= 0) return text;
  constexpr int kMargins = 120;
  const int em = BoxFontEm(display);
  return WrapBoxText(text, std::max(desktop.w - kMargins, 8 * em), em);
}

// Where no box can be shown (no usable font on the X server, no dialog program on Wayland),
// the player running from a terminal still reads the message there.
void ReportUnshown(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace

template <typename Show>
bool SdlMessageSink::ShowBox(Show show) {
  // Open first and the take-down checked after: a TakeDown in between still finds the box.
  open_ = true;
  const bool shown = !taken_down_ && show() == 0;
  open_ = false;
  return shown;
}

void SdlMessageSink::TakeDown() {
  taken_down_ = true;
  // SDL shows the box from a forked copy of this process and waits for it to end. The copy
  // may not have been made yet when this starts, so it is looked for while the box is open.
  while (open_) {
    KillForkedCopies();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SdlMessageSink::ShowMessage(std::string_view sjis_text) {
  const std::string title = !title_.empty() ? title_ : parent_ ? SDL_GetWindowTitle(parent_) : "";
  const std::string text = FitToDesktop(SjisToUtf8(sjis_text), parent_);
  if (!ShowBox([&] {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                        parent_);
      }))
    ReportUnshown(title, text);
}

bool SdlMessageSink::AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) {
  enum { kCancel = 0, kOk = 1 };
  const std::string text = FitToDesktop(SjisToUtf8(sjis_text), parent_);
  const std::string caption = SjisToUtf8(sjis_caption);
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kOk, "OK"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent_, caption.c_str(), text.c_str(),
                               SDL_arraysize(buttons),     buttons, nullptr};
  int pressed = kCancel;
  // A box that cannot be shown, or one closed without a button, answers Cancel.
  if (!ShowBox([&] { return SDL_ShowMessageBox(&box, &pressed); })) {
    ReportUnshown(caption, text);
    return false;
  }
  return pressed == kOk;
}

}  // namespace platform
