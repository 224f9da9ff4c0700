// The single-pass form of a character's glyph blends: the shadow copies and the glyph itself
// applied to each pixel of the box and its one-pixel ring one after another, so that the
// pixel is read and written once. The vector form works on 24-bit pixels where the whole ring
// lies inside the surface; everything else goes through the per-pixel form in
// dibbox_glyph_fused.cpp, which follows the separate blends' clipping exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyph_fused {

inline constexpr int kMaxPasses = 5;

// One blend of the glyph cell at an offset from the glyph's own place, in one colour
// (B, G, R).
struct Pass {
  int dx = 0;
  int dy = 0;
  uint8_t colour[3] = {};
};

// A glyph whose box and ring lie inside a 24-bit surface.
struct Area {
  uint8_t* ring_top_left = nullptr;  // the pixel left of and above the box's top-left
  std::ptrdiff_t row_step = 0;       // bytes from one row to the next one down
  int width = 0;                     // the box
  int height = 0;
  const uint8_t* bits = nullptr;  // the cell: level bytes, rows top-down
  std::size_t stride = 0;
  int bit_rows = 0;  // rows the cell holds (at most height); the rest count as empty
  Pass passes[kMaxPasses];
  int pass_count = 0;
  bool edged = false;  // the last pass paints level-1 pixels in edge
  uint8_t edge[3] = {};
};

// Bytes the vector form reads and writes from the start of each ring row; the caller makes
// sure they lie inside the surface's pixel block.
std::size_t VectorRowBytes(int width);

using AreaKernel = void (*)(const Area& area);

// The vector form, or null where the processor lacks AVX2.
AreaKernel Avx2Kernel();

// Tests: true sends every glyph through the per-pixel form.
void ForcePerPixel(bool on);
bool PerPixelForced();

}  // namespace glyph_fused
