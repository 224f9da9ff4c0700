// Where the game's 800x600 picture lies in a window of another size (full screen): scaled as
// large as fits with its aspect ratio kept and centred, black bars around it; and a window
// position mapped back to the game's pixels.
#pragma once

namespace platform {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

inline constexpr PixelSize kGameSize{800, 600};

// The picture's rectangle in a window of the given size; empty for an empty window.
PixelRect FitGameArea(PixelSize window);

// The game pixel under window position (x, y); positions on the bars or outside the window
// give the nearest pixel of the picture's edge.
PixelPoint WindowToGame(int x, int y, PixelSize window);

}  // namespace platform
