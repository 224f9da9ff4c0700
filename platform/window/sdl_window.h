// The game's window on SDL2: an 800x600 client area (not resizable) that shows the back
// buffer through a streaming texture, without waiting for the vertical blank.
#pragma once

#include <memory>
#include <string>

#include "platform/presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlWindow final : public Presenter {
 public:
  // Opens a window with a client area of width x height, titled in UTF-8, cleared to
  // black. Null when the video system, the window or its renderer cannot be made.
  static std::unique_ptr<SdlWindow> Open(const std::string& title_utf8, int width, int height);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) override;

  SDL_Window* window() const { return window_; }

 private:
  SdlWindow() = default;
  void Show();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the whole picture, B, G, R bytes, top-down
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
