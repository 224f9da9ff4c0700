// Rectangles of the drawing engine: left and top inclusive, right and bottom exclusive
// unless an operation says otherwise.
#pragma once

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const TRect&, const TRect&) = default;
};
