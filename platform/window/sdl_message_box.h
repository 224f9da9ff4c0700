// The player-facing message box on SDL2: texts arrive as the game's Shift-JIS and are shown
// in UTF-8, over the game's window once it is shown, with their lines broken so that the box
// fits the desktop.
#pragma once

#include <atomic>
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

  // Ends the box that is open, if any, as one that could not be shown (a question answers
  // Cancel), and shows no more: their texts go to standard error. For the end of the
  // program; any thread may call it.
  void TakeDown();

 private:
  // Shows a box by show (SDL's call, 0 on success) unless taken down; false when no box was
  // shown.
  template <typename Show>
  bool ShowBox(Show show);

  SDL_Window* parent_;
  std::string title_;
  std::atomic<bool> open_{false};
  std::atomic<bool> taken_down_{false};
};

}  // namespace platform
