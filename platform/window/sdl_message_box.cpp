#include "platform/window/sdl_message_box.h"

#include <SDL.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/text_encoding.h"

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
  const std::string text = SjisToUtf8(sjis_text);
  if (!ShowBox([&] {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                        parent_);
      }))
    ReportUnshown(title, text);
}

bool SdlMessageSink::AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) {
  enum { kCancel = 0, kOk = 1 };
  const std::string text = SjisToUtf8(sjis_text);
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
