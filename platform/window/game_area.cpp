/*
 * Fits the game's picture into a window and maps positions back through that same rectangle, in
 * whole-number arithmetic.
 */
#include "platform/window/game_area.h"

#include <algorithm>

namespace platform {

PixelRect FitGameArea(PixelSize window) {
  if (window.width <= 0 || window.height <= 0) return {};
  int width = 0;
  int height = 0;
  // Cross-multiplying compares the aspect ratios without rounding. A 1920x1080 window gives
  // 1152000 against 864000, so the height fills the window, the width becomes 1440 and x is 240.
  if (static_cast<long>(window.width) * kGameSize.height <=
      static_cast<long>(window.height) * kGameSize.width) {
    width = window.width;  // bars above and below
    height = static_cast<int>((static_cast<long>(width) * kGameSize.height + kGameSize.width / 2) /
                              kGameSize.width);
  } else {
    height = window.height;  // bars left and right
    width = static_cast<int>((static_cast<long>(height) * kGameSize.width + kGameSize.height / 2) /
                             kGameSize.height);
  }
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

PixelPoint WindowToGame(int x, int y, PixelSize window) {
  const PixelRect area = FitGameArea(window);
  if (area.width <= 0 || area.height <= 0) return {};
  auto map = [](int pos, int start, int extent, int game_extent) {
    // Stopping at extent - 1 keeps the result below game_extent: with an extent of 1440, offset
    // 1439 gives 799 of 800.
    const long offset = std::clamp<long>(pos - start, 0, extent - 1);
    return static_cast<int>(offset * game_extent / extent);
  };
  return {map(x, area.x, area.width, kGameSize.width),
          map(y, area.y, area.height, kGameSize.height)};
}

}  // namespace platform
