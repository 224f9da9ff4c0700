#include "platform/window/sdl_window.h"

#include <SDL.h>

#include <cstring>

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title_utf8, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->width_ = width;
  w->height_ = height;
  w->window_ = SDL_CreateWindow(title_utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_SHOWN);
  if (!w->window_) return nullptr;
  // Accelerated when there is such a renderer, else the software one; never vsync.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) return nullptr;
  w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
  if (!w->texture_) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(w->texture_, nullptr, &pixels, &pitch) == 0) {
    std::memset(pixels, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    SDL_UnlockTexture(w->texture_);
  }
  w->Show();
  return w;
}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) {
  if (!ClipPresentArea(picture, width_, height_, x, y, width, height)) return;
  SDL_Rect area{x, y, width, height};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &area, &locked, &pitch) != 0) return;
  auto* out = static_cast<uint8_t*>(locked);
  for (int row = 0; row < height; ++row) {
    uint8_t* dst = out + static_cast<std::ptrdiff_t>(row) * pitch;
    const uint8_t* src = picture.At(x, y + row);
    if (picture.bytes_per_pixel == 3) {
      std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
    } else {
      for (int i = 0; i < width; ++i) std::memcpy(dst + i * 3, src + i * 4, 3);
    }
  }
  SDL_UnlockTexture(texture_);
  Show();
}

void SdlWindow::Show() {
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
