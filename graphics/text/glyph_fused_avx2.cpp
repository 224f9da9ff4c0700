// The single-pass glyph blend in AVX2, taken at run time where the processor has it.
//
// The cell's levels go once into a plane of 16-bit weights with a two-pixel empty border, so
// that every pass reads its weights at a fixed offset and the ring needs no edge cases. A ring
// row is then walked 16 bytes at a time in 16-bit lanes; each pass blends the lanes in turn,
// with BlendCell's arithmetic: a level v of 2 and up is the weight a = 4 m, m = min(v, 63), and
//   MulDiv255(a, s) + MulDiv255(255 - a, d) = d + MulDiv255(a, s) - MulDiv255(a, d),
//   MulDiv255(4 m, v) = the high half of 1028 (m v + 32)
// (the high half of 257 (a v + 128), which the pixel-kernel tests hold to the table). A lane
// holds the pair (d, 32), the plane the pair (m, 1), so one unsigned-by-signed byte
// multiply-add gives m d + 32 and the lane keeps its pair form through the passes.
#include "graphics/text/glyph_fused.h"

#include <algorithm>
#include <vector>

namespace glyph_fused {

std::size_t VectorRowBytes(int width) {
  return (3 * static_cast<std::size_t>(width + 2) + 15) / 16 * 16;
}

}  // namespace glyph_fused

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace glyph_fused {
namespace {

#define VX3_AVX2 __attribute__((target("avx2")))

using V = __m256i;

constexpr int kBorder = 2;              // empty plane pixels around the cell
constexpr uint16_t kPairHigh = 0x100;   // the plane pair (m, 1)
constexpr uint16_t kLaneHigh = 0x2000;  // the lane pair (d, 32)

// Lane t of a 16-byte step whose first byte is phase bytes past a pixel's start belongs to
// pixel (phase + t) / 3 of the step: shuffle indices of its 16-bit plane entry, in both
// 128-bit halves of the vector (each holds the same 16 plane bytes).
struct Mask32 {
  int8_t b[32];
};
constexpr Mask32 PairMask(int phase) {
  Mask32 m{};
  for (int t = 0; t < 16; ++t) {
    const int entry = (phase + t) / 3;
    m.b[2 * t] = static_cast<int8_t>(2 * entry);
    m.b[2 * t + 1] = static_cast<int8_t>(2 * entry + 1);
  }
  return m;
}
constexpr Mask32 kPairMask[3] = {PairMask(0), PairMask(1), PairMask(2)};

struct Plane {
  std::vector<uint16_t> weights;   // (m, 1) pairs, 0 where a pass leaves the pixel
  std::vector<uint16_t> edges;     // 0xFFFF at level 1 (edged glyphs only)
  std::vector<uint8_t> rows_used;  // plane rows that hold any weight (or edge)
  std::size_t stride = 0;
};

// Plane row r + kBorder, column c + kBorder holds cell pixel (c, r). Each row is written
// whole, so only the rows below the cell's need clearing.
void Fill(const Area& area, Plane& plane) {
  plane.stride = static_cast<std::size_t>(area.width) + 16;
  const std::size_t rows = static_cast<std::size_t>(area.height) + 2 * kBorder;
  const std::size_t filled_end = (static_cast<std::size_t>(area.bit_rows) + kBorder) * plane.stride;
  plane.weights.resize(rows * plane.stride);
  std::fill(plane.weights.begin(), plane.weights.begin() + kBorder * plane.stride, 0);
  std::fill(plane.weights.begin() + static_cast<std::ptrdiff_t>(filled_end), plane.weights.end(),
            0);
  if (area.edged) {
    plane.edges.resize(rows * plane.stride);
    std::fill(plane.edges.begin(), plane.edges.begin() + kBorder * plane.stride, 0);
    std::fill(plane.edges.begin() + static_cast<std::ptrdiff_t>(filled_end), plane.edges.end(), 0);
  }
  plane.rows_used.assign(rows, 0);
  const std::size_t width = static_cast<std::size_t>(area.width);
  for (int r = 0; r < area.bit_rows; ++r) {
    const uint8_t* src = area.bits + static_cast<std::size_t>(r) * area.stride;
    const std::size_t at = (static_cast<std::size_t>(r) + kBorder) * plane.stride;
    uint16_t* w = plane.weights.data() + at;
    w[0] = w[1] = 0;
    uint16_t any = 0;
    for (std::size_t c = 0; c < width; ++c) {
      const int v = src[c];
      const uint16_t pair = v >= 2 ? static_cast<uint16_t>(std::min(v, 63) | kPairHigh) : 0;
      w[c + kBorder] = pair;
      any |= pair;
    }
    std::fill(w + kBorder + width, w + plane.stride, 0);
    if (area.edged) {
      uint16_t* e = plane.edges.data() + at;
      e[0] = e[1] = 0;
      for (std::size_t c = 0; c < width; ++c) {
        const uint16_t mark = src[c] == 1 ? 0xFFFF : 0;
        e[c + kBorder] = mark;
        any |= mark;
      }
      std::fill(e + kBorder + width, e + plane.stride, 0);
    }
    plane.rows_used[static_cast<std::size_t>(r) + kBorder] = any != 0;
  }
}

VX3_AVX2 inline V Broadcast(const uint16_t* p) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

VX3_AVX2 inline V Load32(const int8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}

// The high half of 1028 x: MulDiv255(4 m, v) from the multiply-add m v + 32.
VX3_AVX2 inline V Scale(V madd) {
  return _mm256_mulhi_epu16(madd, _mm256_set1_epi16(1028));
}

VX3_AVX2 void BlendArea(const Area& area) {
  thread_local Plane plane;
  Fill(area, plane);

  // Per pass, the plane's first entry for ring pixel 0 and its colour pairs (c, 32) for
  // each phase of a 16-byte step.
  struct PassVectors {
    const uint16_t* base;
    int dy;
    V colour[3];
  };
  PassVectors pv[kMaxPasses];
  V edge[3];
  const V masks[3] = {Load32(kPairMask[0].b), Load32(kPairMask[1].b), Load32(kPairMask[2].b)};
  for (int phase = 0; phase < 3; ++phase) {
    alignas(32) uint16_t lanes[kMaxPasses + 1][16];
    for (int t = 0; t < 16; ++t) {
      const int channel = (phase + t) % 3;
      for (int k = 0; k < area.pass_count; ++k)
        lanes[k][t] = static_cast<uint16_t>(area.passes[k].colour[channel] | kLaneHigh);
      lanes[kMaxPasses][t] = static_cast<uint16_t>(area.edge[channel] | kLaneHigh);
    }
    for (int k = 0; k < area.pass_count; ++k)
      pv[k].colour[phase] = _mm256_load_si256(reinterpret_cast<const V*>(lanes[k]));
    edge[phase] = _mm256_load_si256(reinterpret_cast<const V*>(lanes[kMaxPasses]));
  }
  for (int k = 0; k < area.pass_count; ++k) {
    // Ring pixel (i, j) is cell pixel (i - 1 - dx, j - 1 - dy): plane row j + 1 - dy, column
    // i + 1 - dx.
    pv[k].dy = area.passes[k].dy;
    pv[k].base = plane.weights.data() + static_cast<std::ptrdiff_t>(1 - area.passes[k].dx);
  }
  const int last = area.pass_count - 1;

  const std::size_t steps = VectorRowBytes(area.width) / 16;
  const int ring_rows = area.height + 2;
  const V high = _mm256_set1_epi16(static_cast<short>(kLaneHigh));
  for (int j = 0; j < ring_rows; ++j) {
    // The passes whose plane row holds anything.
    int live[kMaxPasses];
    const uint16_t* rows[kMaxPasses];
    int n = 0;
    for (int k = 0; k < area.pass_count; ++k) {
      const std::size_t r = static_cast<std::size_t>(j + 1 - pv[k].dy);
      if (!plane.rows_used[r]) continue;
      live[n] = k;
      rows[n++] = pv[k].base + r * plane.stride;
    }
    if (n == 0) continue;
    const bool edge_row = area.edged && live[n - 1] == last;
    const uint16_t* edge_row_at =
        edge_row ? plane.edges.data() + 1 + static_cast<std::size_t>(j + 1) * plane.stride
                 : nullptr;
    uint8_t* out = area.ring_top_left + static_cast<std::ptrdiff_t>(j) * area.row_step;
    // One 16-byte step: its first pixel and its phase (bytes past that pixel's start).
    auto step = [&](std::size_t s, std::size_t first, int phase) VX3_AVX2 {
      __m128i* at = reinterpret_cast<__m128i*>(out + 16 * s);
      V d = _mm256_or_si256(_mm256_cvtepu8_epi16(_mm_loadu_si128(at)), high);
      for (int q = 0; q < n; ++q) {
        const V w = _mm256_shuffle_epi8(Broadcast(rows[q] + first), masks[phase]);
        const V add = Scale(_mm256_maddubs_epi16(pv[live[q]].colour[phase], w));
        const V sub = Scale(_mm256_maddubs_epi16(d, w));
        d = _mm256_sub_epi16(_mm256_add_epi16(d, add), sub);
      }
      if (edge_row) {
        const V e = _mm256_shuffle_epi8(Broadcast(edge_row_at + first), masks[phase]);
        d = _mm256_blendv_epi8(d, edge[phase], e);
      }
      d = _mm256_and_si256(d, _mm256_set1_epi16(0xFF));
      const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(d, d), 0x08);
      _mm_storeu_si128(at, _mm256_castsi256_si128(packed));
    };
    // Three steps are 48 bytes, 16 pixels: phases 0, 1, 2 starting at pixels 0, 5, 10.
    for (std::size_t s = 0, first = 0; s < steps; s += 3, first += 16) {
      step(s, first, 0);
      if (s + 1 < steps) step(s + 1, first + 5, 1);
      if (s + 2 < steps) step(s + 2, first + 10, 2);
    }
  }
}

#undef VX3_AVX2

}  // namespace

AreaKernel Avx2Kernel() {
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable ? BlendArea : nullptr;
}

}  // namespace glyph_fused

#else

namespace glyph_fused {
AreaKernel Avx2Kernel() {
  return nullptr;
}
}  // namespace glyph_fused

#endif
