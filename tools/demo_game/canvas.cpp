/*
 * Paints shapes and captions into a top-down B G R (A) byte buffer and hands it out as a picture
 * for the BMP writer. The filled shapes end in Put, which clips to the canvas and leaves the
 * coverage byte alone; only Coverage changes that byte directly. Captions take a detour through a
 * flipped copy of the buffer, drawn on by the font service.
 */
#include "tools/demo_game/canvas.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/font_service.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"

namespace demo {

Rgb Mix(Rgb a, Rgb b, int t) {
  Rgb out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF),
              cb = static_cast<int>((b >> shift) & 0xFF);
    // Adding 127 rounds to nearest: channels 0 and 255 at t = 128 give (32640 + 127) / 255 = 128.
    out |= static_cast<Rgb>((ca * (255 - t) + cb * t + 127) / 255) << shift;
  }
  return out;
}

Canvas::Canvas(int width, int height, Rgb colour, int bits)
    : width_(width), height_(height), bpp_(bits / 8) {
  pixels_.resize(static_cast<std::size_t>(width) * height * bpp_);
  Fill(0, 0, width, height, colour);
  // The new buffer is zeroed and Fill writes colour bytes only, so without this a 32-bit picture
  // would start with coverage 0.
  if (bpp_ == 4) Coverage(0, 0, width, height, 255);
}

void Canvas::Put(int x, int y, Rgb colour) {
  // Disc relies on this check, as it does not clip its own loops.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = At(x, y);
  p[0] = static_cast<uint8_t>(colour);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour >> 16);
}

void Canvas::Fill(int x, int y, int w, int h, Rgb colour) {
  for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) Put(col, row, colour);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  // Five rows get t = 0, 63, 127, 191, 255, so both end colours are reached exactly; a single row
  // takes top and avoids dividing by zero.
  for (int row = 0; row < h; ++row)
    Fill(x, y + row, w, 1, Mix(top, bottom, h > 1 ? row * 255 / (h - 1) : 0));
}

void Canvas::Disc(int cx, int cy, int radius, Rgb colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Put(cx + dx, cy + dy, colour);
}

void Canvas::Frame(int x, int y, int w, int h, int thickness, Rgb colour) {
  Fill(x, y, w, thickness, colour);
  Fill(x, y + h - thickness, w, thickness, colour);
  Fill(x, y, thickness, h, colour);
  Fill(x + w - thickness, y, thickness, h, colour);
}

void Canvas::Coverage(int x, int y, int w, int h, uint8_t alpha) {
  if (bpp_ != 4) return;
  for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) At(col, row)[3] = alpha;
}

namespace {

// Fonts stay open for the whole run: the demo sets a few sizes many times.
platform::Font& Gothic(int size) {
  // Keyed by size alone, which is enough while face and weight are fixed.
  static std::map<int, std::unique_ptr<platform::Font>> fonts;
  std::unique_ptr<platform::Font>& font = fonts[size];
  if (!font) font = platform::Fonts().OpenFont({platform::texts::FaceGothic(), size, 400});
  return *font;
}

}  // namespace

int Canvas::Text(int x, int y, int size, std::string_view utf8, Rgb colour) {
  // The font service draws into bottom-up rows: paint a flipped copy and flip it back.
  const int stride = width_ * bpp_;
  // The whole picture is copied, not just the text's rows, so text blends over what is already
  // painted, and each call costs two full copies.
  std::vector<uint8_t> flipped(pixels_.size());
  for (int row = 0; row < height_; ++row)
    std::copy_n(&pixels_[static_cast<std::size_t>(row) * stride], stride,
                &flipped[static_cast<std::size_t>(height_ - 1 - row) * stride]);
  const platform::PixelView view{flipped.data(), width_, height_, stride, bpp_};
  const int end =
      Gothic(size).DrawText(view, x, y, platform::Utf8ToSjis(utf8),
                            {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                             static_cast<uint8_t>(colour >> 16)});
  for (int row = 0; row < height_; ++row)
    std::copy_n(&flipped[static_cast<std::size_t>(height_ - 1 - row) * stride], stride,
                &pixels_[static_cast<std::size_t>(row) * stride]);
  return end;
}

int Canvas::TextWidth(int size, std::string_view utf8) {
  // Measured by drawing into a scratch strip wide enough for any caption of the demo.
  Canvas scratch(2048, 1);
  return scratch.Text(0, 0, size, utf8, 0);
}

void Canvas::CentredText(int x, int y, int w, int size, std::string_view utf8, Rgb colour) {
  // Text wider than the box gets a negative margin and sticks out on both sides: 120 in a box of
  // 100 starts at x - 10.
  Text(x + (w - TextWidth(size, utf8)) / 2, y, size, utf8, colour);
}

testkit::BmpPicture Canvas::Picture(int hot_x, int hot_y) const {
  testkit::BmpPicture p;
  p.width = width_;
  p.height = height_;
  p.bits = bpp_ * 8;
  p.hot_x = hot_x;
  p.hot_y = hot_y;
  p.pixels = pixels_;
  return p;
}

testkit::BmpPicture Canvas::GreyPicture() const {
  testkit::BmpPicture p;
  p.width = width_;
  p.height = height_;
  p.bits = 8;
  p.pixels.resize(static_cast<std::size_t>(width_) * height_);
  // Byte 2 is red at either depth, and the palette below maps each index to the grey of the same
  // level.
  for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = pixels_[i * bpp_ + 2];
  for (uint32_t v = 0; v < 256; ++v) p.palette.push_back(v << 16 | v << 8 | v);
  return p;
}

}  // namespace demo
