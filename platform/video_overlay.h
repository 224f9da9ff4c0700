// A picture layer shown over the game's picture, for the opening movie: the movie is not drawn
// into the back buffer; the window shows its frames on top, scaled over the game's 800x600
// area (and with it over the full-screen scaling), until the layer is hidden. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

class VideoOverlay {
 public:
  virtual ~VideoOverlay() = default;
  // Shows a frame of width x height pixels: top-down rows stride bytes apart, 4 bytes a pixel
  // B, G, R, X (the fourth byte ignored), scaled over the whole game area. The frame is copied.
  virtual void ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) = 0;
  // Removes the layer; the window shows the game's whole picture again.
  virtual void HideOverlay() = 0;
};

}  // namespace platform
