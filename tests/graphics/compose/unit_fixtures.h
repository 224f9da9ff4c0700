// Surfaces for the compositing tests: any depth, pixel blocks of exactly stride x height
// bytes (no slack, so that the sanitizer sees any access past the last row), and helpers
// that read and write pixels by top-down position.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/image/dibunit.h"

namespace testkit {

inline std::unique_ptr<TDIBUnit> MakeUnit(int width, int height, int bytes_per_pixel) {
  auto u = std::make_unique<TDIBUnit>();
  u->Width = width;
  u->Height = height;
  u->BytesPerPixel = bytes_per_pixel;
  u->Stride = RowStride(width, bytes_per_pixel);
  u->AlphaExtra = bytes_per_pixel == 4 ? 1 : 0;
  u->HasAlpha = bytes_per_pixel == 4;
  u->Info.Header.Size = 40;
  u->Info.Header.Width = width;
  u->Info.Header.Height = height;
  u->Info.Header.Planes = 1;
  u->Info.Header.BitCount = static_cast<uint16_t>(8 * bytes_per_pixel);
  u->Memory.assign(u->PixelBytes(), 0);
  u->Pixels = u->Memory.data();
  u->Loaded = true;
  return u;
}

inline uint8_t* Px(const TDIBUnit& u, int x, int y) {
  return u.RowAt(y) + static_cast<std::ptrdiff_t>(x) * u.BytesPerPixel;
}

// The colour bytes B, G, R of a pixel.
using Bgr = std::array<uint8_t, 3>;
inline Bgr ColourAt(const TDIBUnit& u, int x, int y) {
  const uint8_t* p = Px(u, x, y);
  return {p[0], p[1], p[2]};
}
inline void SetColour(TDIBUnit& u, int x, int y, Bgr c, uint8_t fourth = 0) {
  uint8_t* p = Px(u, x, y);
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
  if (u.BytesPerPixel == 4) p[3] = fourth;
}

// Every pixel of every stored row (padding included) from a seeded generator.
inline void FillRandom(TDIBUnit& u, uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : u.Memory) b = static_cast<uint8_t>(rng());
}

// Every byte of the pixel block set to one value.
inline void FillBytes(TDIBUnit& u, uint8_t v) {
  std::fill(u.Memory.begin(), u.Memory.end(), v);
}

}  // namespace testkit
