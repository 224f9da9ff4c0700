/*
 * Stands in for a display by converting shown pixels to 0xRRGGBB words in memory, from which
 * PixelAt reads them back.
 */
#include "platform/headless_presenter.h"

namespace platform {

HeadlessPresenter::HeadlessPresenter(int width, int height)
    : width_(width), height_(height), screen_(static_cast<std::size_t>(width) * height, 0) {}

void HeadlessPresenter::CopyArea(const BottomUpPicture& picture, int x, int y, int width,
                                 int height) {
  // Logged before clipping, so a request that shows nothing is still recorded.
  areas_.push_back({x, y, width, height});
  if (!ClipPresentArea(picture, width_, height_, x, y, width, height)) return;
  for (int row = y; row < y + height; ++row) {
    for (int col = x; col < x + width; ++col) {
      const uint8_t* p = picture.At(col, row);
      // Bytes come as blue, green, red: 0x10, 0x20, 0x30 are stored as 0x302010.
      screen_[static_cast<std::size_t>(row) * width_ + col] =
          uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
  }
}

uint32_t HeadlessPresenter::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return screen_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace platform
