// Presentation: copying a rectangle of the drawn picture to the same place of the screen.
// The window backend (SDL2) lives in the window library; the headless backend, for tests
// and for runs without a display, records what was shown.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A picture stored bottom-up as the engine's surfaces are: the first stored row is the
// bottom row, rows are stride bytes apart, pixels are B, G, R (and a fourth byte, ignored).
struct BottomUpPicture {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  int bytes_per_pixel = 3;

  // The first byte of pixel (x, y), y counted from the top.
  const uint8_t* At(int x, int y) const {
    return pixels + static_cast<long>(height - 1 - y) * stride +
           static_cast<long>(x) * bytes_per_pixel;
  }
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Copies the area of width x height at (x, y) of picture (top-down coordinates) to the
  // same place of the screen and shows it. What lies outside the picture or the screen is
  // dropped; pictures of other than 3 or 4 bytes a pixel are not shown.
  virtual void CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) = 0;
};

// Cuts the area to the picture and to a screen of screen_width x screen_height. False when
// nothing is left or the picture cannot be shown.
inline bool ClipPresentArea(const BottomUpPicture& picture, int screen_width, int screen_height,
                            int& x, int& y, int& width, int& height) {
  if (!picture.pixels || (picture.bytes_per_pixel != 3 && picture.bytes_per_pixel != 4))
    return false;
  int right = std::min({x + width, picture.width, screen_width});
  int bottom = std::min({y + height, picture.height, screen_height});
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = right - x;
  height = bottom - y;
  return width > 0 && height > 0;
}

}  // namespace platform
