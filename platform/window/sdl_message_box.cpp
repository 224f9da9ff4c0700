#include "platform/window/sdl_message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// Where no box can be shown (no usable font on the X server, no dialog program on Wayland),
// the player running from a terminal still reads the message there.
void ReportUnshown(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace

void SdlMessageSink::ShowMessage(std::string_view sjis_text) {
  const std::string title = !title_.empty() ? title_ : parent_ ? SDL_GetWindowTitle(parent_) : "";
  const std::string text = SjisToUtf8(sjis_text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent_) !=
      0)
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
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    ReportUnshown(caption, text);
    return false;
  }
  return pressed == kOk;
}

}  // namespace platform
