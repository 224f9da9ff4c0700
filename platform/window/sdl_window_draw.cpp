// The picture and the movie's overlay on the screen.
#include <SDL.h>

#include <cstring>

#include "platform/window/sdl_window.h"

namespace platform {

// Only the clipped rectangle is copied into the texture, but the whole window is drawn again
// afterwards. An area with nothing left after clipping returns before either step.
void SdlWindow::CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) {
  if (!ClipPresentArea(picture, kGameSize.width, kGameSize.height, x, y, width, height)) return;
  SDL_Rect area{x, y, width, height};
  void* locked = nullptr;
  int pitch = 0;
  // The lock hands out write-only memory that starts at the area's own corner, so rows count from
  // 0 here while the source uses y + row. The pitch can be larger than width * 3, which is why
  // rows are copied one by one.
  if (SDL_LockTexture(picture_, &area, &locked, &pitch) != 0) return;
  auto* out = static_cast<uint8_t*>(locked);
  for (int row = 0; row < height; ++row) {
    uint8_t* dst = out + static_cast<std::ptrdiff_t>(row) * pitch;
    const uint8_t* src = picture.At(x, y + row);
    if (picture.bytes_per_pixel == 3) {
      std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
    } else {
      // Drops the fourth byte of each pixel: pixel 2 is read from byte 8 and written to byte 6.
      for (std::ptrdiff_t i = 0; i < width; ++i) std::memcpy(dst + i * 3, src + i * 4, 3);
    }
  }
  SDL_UnlockTexture(picture_);
  Render();
}

void SdlWindow::ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) {
  if (!bgrx || width <= 0 || height <= 0 || stride < width * 4) return;
  // Frames of an unchanged size reuse the texture; only a new size or an earlier failure creates
  // one.
  if (!overlay_ || overlay_size_ != PixelSize{width, height}) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    // X R G B in a 32-bit word: the bytes B, G, R, X in memory.
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    overlay_size_ = overlay_ ? PixelSize{width, height} : PixelSize{};
    if (!overlay_) return;
    SDL_SetTextureScaleMode(overlay_, SDL_ScaleModeLinear);
  }
  if (SDL_UpdateTexture(overlay_, nullptr, bgrx, stride) != 0) return;
  overlay_visible_ = true;
  Render();
}

void SdlWindow::HideOverlay() {
  if (!overlay_visible_) return;
  overlay_visible_ = false;
  Render();
}

void SdlWindow::Render() {
  PixelSize output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return;
  const PixelRect area = FitGameArea(output);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  // The clear also paints the bars around the target, and SDL does not keep the last frame's
  // contents after a present, so each call draws everything anew.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, picture_, nullptr, &target);
  if (overlay_visible_ && overlay_) SDL_RenderCopy(renderer_, overlay_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
