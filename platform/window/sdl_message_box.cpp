#include "platform/window/sdl_message_box.h"

#include <SDL.h>

#include <string>

#include "platform/text_encoding.h"

namespace platform {

void SdlMessageSink::ShowMessage(std::string_view sjis_text) {
  const char* title = !title_.empty() ? title_.c_str() : parent_ ? SDL_GetWindowTitle(parent_) : "";
  const std::string text = SjisToUtf8(sjis_text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text.c_str(), parent_);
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
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  return pressed == kOk;
}

}  // namespace platform
