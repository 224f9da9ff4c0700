// The player-facing message box on SDL2: texts arrive as the game's Shift-JIS and are shown
// in UTF-8, parented to the game's window when there is one.
#pragma once

#include "platform/message_sink.h"

struct SDL_Window;

namespace platform {

class SdlMessageSink final : public MessageSink {
 public:
  // parent may be null (before the window exists); the caption of a plain message is the
  // parent's title.
  explicit SdlMessageSink(SDL_Window* parent = nullptr) : parent_(parent) {}

  void ShowMessage(std::string_view sjis_text) override;
  // OK is the default button (Enter), Cancel answers Esc and closing the box.
  bool AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) override;

 private:
  SDL_Window* parent_;
};

}  // namespace platform
