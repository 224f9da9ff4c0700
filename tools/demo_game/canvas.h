// A picture the demo generator paints: 24-bit (or 32-bit with coverage) pixels, with the few
// shapes the demo's artwork needs and captions set through the font service.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace demo {

// 0xRRGGBB
using Rgb = uint32_t;

class Canvas {
 public:
  // A width x height picture filled with colour; bits 24, or 32 for coverage (opaque).
  Canvas(int width, int height, Rgb colour = 0, int bits = 24);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(int x, int y, int w, int h, Rgb colour);
  // Top to bottom from one colour to the other.
  void VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  void Disc(int cx, int cy, int radius, Rgb colour);
  // A frame of the given thickness inside the rectangle.
  void Frame(int x, int y, int w, int h, int thickness, Rgb colour);
  // Sets the coverage of a rectangle (32-bit pictures only).
  void Coverage(int x, int y, int w, int h, uint8_t alpha);
  // UTF-8 text with its first cell's top-left at (x, y), in the Gothic face at size pixels.
  // Returns the pen x after the text.
  int Text(int x, int y, int size, std::string_view utf8, Rgb colour);
  // The same, centred in a box of width w.
  void CentredText(int x, int y, int w, int size, std::string_view utf8, Rgb colour);
  // The width the text takes.
  static int TextWidth(int size, std::string_view utf8);

  // The picture for the writers, with its hot spot (the place it is drawn on screen).
  testkit::BmpPicture Picture(int hot_x = 0, int hot_y = 0) const;
  // An 8-bit grey picture of the red channel (rule images).
  testkit::BmpPicture GreyPicture() const;

 private:
  uint8_t* At(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * bpp_]; }
  void Put(int x, int y, Rgb colour);

  int width_;
  int height_;
  int bpp_;
  std::vector<uint8_t> pixels_;  // top-down rows, B G R (A), unpadded
};

// Mixes two colours: t = 0 gives a, 255 gives b.
Rgb Mix(Rgb a, Rgb b, int t);

}  // namespace demo
