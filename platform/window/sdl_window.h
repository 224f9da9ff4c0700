// The game's window on SDL2 (X11 or Wayland): an 800x600 client area, not resizable, created
// hidden. It shows the back buffer through a streaming texture without waiting for the
// vertical blank, the movie's frames through a second one on top, and in full screen both
// scaled over a desktop-sized window with black bars: the window manager's full screen, or
// where none runs, the window made frameless and as large as the display. The input method
// stays off.
#pragma once

#include <memory>
#include <string>

#include "platform/window/game_window.h"
#include "platform/window/sdl_message_box.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlWindow final : public GameWindow {
 public:
  // Opens the video system and creates the hidden window, cleared to black. Null when the
  // video system, the window or its renderer cannot be made (SDL_GetError says why).
  static std::unique_ptr<SdlWindow> Create(const std::string& caption_utf8);
  ~SdlWindow() override;

  // --- GameWindow
  void SetCaption(const std::string& utf8) override;
  void SetMessageTitle(const std::string& utf8) override { box_.SetTitle(utf8); }
  void Show() override;
  bool IsShown() const override { return shown_; }
  PixelSize DesktopSize() const override;
  void SetCursorShape(CursorShape shape) override;
  void SetCursorVisible(bool visible) override;
  void CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) override;
  void ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) override;
  void HideOverlay() override;

  // The native window, for services that attach to it.
  SDL_Window* sdl_window() const { return window_; }

 protected:
  void FetchEvents(int wait_ms) override;
  bool ApplyFullScreen(bool on) override;
  PixelSize WindowSize() const override;
  void Repaint() override { Render(); }
  MessageSink& NativeMessageBox() override { return box_; }

 private:
  SdlWindow() = default;
  // Draws the picture and the overlay, scaled into the window, and shows them.
  void Render();
  void Translate(const SDL_Event& event);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // the whole picture, B, G, R bytes, top-down
  SDL_Texture* overlay_ = nullptr;  // the movie's last frame, B, G, R, X
  PixelSize overlay_size_;
  bool overlay_visible_ = false;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* busy_ = nullptr;
  bool shown_ = false;
  bool covers_display_ = false;  // full screen made by the window itself, with no manager
  bool quit_signal_queued_ = false;
  SdlMessageSink box_;
};

}  // namespace platform
