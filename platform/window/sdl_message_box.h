// The player-facing message box on SDL2: texts arrive as the game's Shift-JIS and are shown
// in UTF-8, over the game's window once it is shown.
#pragma once

#include <string>

#include "platform/message_sink.h"

struct SDL_Window;

namespace platform {

class SdlMessageSink final : public MessageSink {
 public:
  // parent may be null (before the window is shown).
  explicit SdlMessageSink(SDL_Window* parent = nullptr) : parent_(parent) {}

  void SetParent(SDL_Window* parent) { parent_ = parent; }
  // The caption of plain messages, UTF-8; when empty, the parent's title.
  void SetTitle(std::string utf8) { title_ = std::move(utf8); }

  void ShowMessage(std::string_view sjis_text) override;
  // OK is the default button (Enter), Cancel answers Esc and closing the box.
  bool AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) override;

 private:
  SDL_Window* parent_;
  std::string title_;
};

}  // namespace platform
