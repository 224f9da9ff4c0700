// How a glyph's level bytes land on a pixel's B, G, R bytes: solid paint, and the ink blended
// through the engine's multiply table. The separate and the single-pass glyph blends share
// these so that both give the same bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/image/bitmap_header.h"

namespace glyph_ink {

// The engine's multiply table: row a scales by the weight a / 255.
using MulRows = std::vector<std::array<uint8_t, 256>>;

inline void Paint(uint8_t* px, const RgbQuad& colour) {
  px[0] = colour.Blue;
  px[1] = colour.Green;
  px[2] = colour.Red;
}

// ink at weight a over the pixel: ink x a / 255 + pixel x (255 - a) / 255, rounded per term.
inline void Blend(const MulRows& mul, uint8_t* px, const RgbQuad& ink, std::size_t a) {
  const auto& in = mul[a];
  const auto& out = mul[255 - a];
  px[0] = static_cast<uint8_t>(in[ink.Blue] + out[px[0]]);
  px[1] = static_cast<uint8_t>(in[ink.Green] + out[px[1]]);
  px[2] = static_cast<uint8_t>(in[ink.Red] + out[px[2]]);
}

// One level byte of a cached cell: 0 leaves the pixel, 1 is the edge ring (painted in edge
// only when edged), higher levels blend the ink at four times the level (at most 63). A
// 32-bit pixel that was written becomes opaque.
inline void PutCellLevel(const MulRows& mul, uint8_t* px, int bpp, uint8_t level,
                         const RgbQuad& ink, const RgbQuad& edge, bool edged) {
  if (level == 0 || (level == 1 && !edged)) return;
  if (level == 1)
    Paint(px, edge);
  else
    Blend(mul, px, ink, 4 * static_cast<std::size_t>(std::min<int>(level, 63)));
  if (bpp == 4) px[3] = 255;
}

}  // namespace glyph_ink
