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
  for (std::size_t t = 0; t < 16; ++t) {
    const int entry = (phase + static_cast<int>(t)) / 3;
    m.b[2 * t] = static_cast<int8_t>(2 * entry);
    m.b[2 * t + 1] = static_cast<int8_t>(2 * entry + 1);
  }
  return m;
}
constexpr Mask32 kPairMask[3] = {PairMask(0), PairMask(1), PairMask(2)};

// Lane t of a step of phase holds channel (phase + t) % 3 of a colour whose bytes B, G, R and
// then the lane's high byte (32) stand at 0..3 of a 16-byte vector.
constexpr Mask32 ColourMask(int phase) {
  Mask32 m{};
  for (std::size_t t = 0; t < 16; ++t) {
    m.b[2 * t] = static_cast<int8_t>((phase + static_cast<int>(t)) % 3);
    m.b[2 * t + 1] = 3;
  }
  return m;
}
constexpr Mask32 kColourMask[3] = {ColourMask(0), ColourMask(1), ColourMask(2)};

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
  const std::size_t rows = static_cast<std::size_t>(area.height) + std::size_t{2} * kBorder;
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
  auto colour_lanes = [](const uint8_t c[3], V out[3]) VX3_AVX2 {
    const V bgr = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]),
                      static_cast<char>(kLaneHigh >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    for (int phase = 0; phase < 3; ++phase)
      out[phase] = _mm256_shuffle_epi8(bgr, Load32(kColourMask[phase].b));
  };
  for (int k = 0; k < area.pass_count; ++k) colour_lanes(area.passes[k].colour, pv[k].colour);
  colour_lanes(area.edge, edge);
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
    // kCount (1 to 3) 16-byte steps from step s0, whose first pixel is first0, blended side by
    // side (their passes are independent chains): step i has phase i and starts 5 i pixels on.
    auto group = [&]<int kCount>(std::size_t s0, std::size_t first0) VX3_AVX2 {
      V d[kCount];
      for (int i = 0; i < kCount; ++i)
        d[i] = _mm256_or_si256(_mm256_cvtepu8_epi16(_mm_loadu_si128(
                                   reinterpret_cast<const __m128i*>(out + 16 * (s0 + i)))),
                               high);
      for (int q = 0; q < n; ++q) {
        const uint16_t* row = rows[q] + first0;
        const V* colour = pv[live[q]].colour;
        for (int i = 0; i < kCount; ++i) {
          const V w =
              _mm256_shuffle_epi8(Broadcast(row + 5 * static_cast<std::ptrdiff_t>(i)), masks[i]);
          const V add = Scale(_mm256_maddubs_epi16(colour[i], w));
          const V sub = Scale(_mm256_maddubs_epi16(d[i], w));
          d[i] = _mm256_sub_epi16(_mm256_add_epi16(d[i], add), sub);
        }
      }
      for (int i = 0; i < kCount; ++i) {
        if (edge_row) {
          const V e = _mm256_shuffle_epi8(
              Broadcast(edge_row_at + first0 + 5 * static_cast<std::ptrdiff_t>(i)), masks[i]);
          d[i] = _mm256_blendv_epi8(d[i], edge[i], e);
        }
        const V bytes = _mm256_and_si256(d[i], _mm256_set1_epi16(0xFF));
        const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(bytes, bytes), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * (s0 + i)),
                         _mm256_castsi256_si128(packed));
      }
    };
    // Three steps are 48 bytes, 16 pixels: phases 0, 1, 2 starting at pixels 0, 5, 10.
    std::size_t s = 0, first = 0;
    for (; s + 3 <= steps; s += 3, first += 16) group.template operator()<3>(s, first);
    if (steps - s == 2) group.template operator()<2>(s, first);
    if (steps - s == 1) group.template operator()<1>(s, first);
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
