// The AVX-512 kernel set, taken at run time where the processor has AVX-512 BW, VL and VBMI
// (the build itself targets the x86-64 base; the attribute sits on each vector function, which
// both compilers honour). At one weight a blend is two table lookups: each colour byte is
// Ta[s] + Tb[b], with Ta[v] = MulDiv255(alpha, v) and Tb[v] = MulDiv255(255 - alpha, v) for
// the table form, (alpha v) >> 8 and ((255 - alpha) v) >> 8 for the packed one; a 256-entry
// byte table is two two-register byte permutes and a select by the index's top bit. Rows end
// in masked loads and stores, so any length runs in vectors, and the dithered forms store
// only the bytes they blend. The whole-row packed blend (whose 256-bit form is as quick as the
// lookups) and the per-pixel-weight kernels (coverage, rules) run the AVX2 set's 32-pixel
// blocks, with the row's last partial block done once through masks: no block past the full
// ones and no padded copy.
#include <cstddef>
#include <cstdint>

#include "graphics/compose/pixel_kernels.h"
#include "graphics/compose/pixel_stream_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define VX3_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")))
#define VX3_BLOCK_TARGET VX3_AVX512
#include "graphics/compose/pixel_stream_blocks.h"

namespace pixel_stream {
namespace {

using Z = __m512i;

// A 256-entry byte table in four registers.
struct Table {
  Z q[4];
};

// The two tables of one weight and form, kept for the next row (a frame blends all its rows
// at one weight).
struct Tables {
  int alpha = -1;
  bool packed = false;
  Table s, b;
};

uint8_t Entry(bool packed, int w, int v) {
  return static_cast<uint8_t>(packed ? (w * v) >> 8 : MulDiv255(w, v));
}

VX3_AVX512 Table MakeTable(bool packed, int w) {
  alignas(64) uint8_t bytes[256];
  for (int v = 0; v < 256; ++v) bytes[v] = Entry(packed, w, v);
  Table t;
  for (int k = 0; k < 4; ++k)
    t.q[k] = _mm512_load_si512(bytes + 64 * static_cast<std::ptrdiff_t>(k));
  return t;
}

VX3_AVX512 const Tables& TablesFor(int alpha, bool packed) {
  thread_local Tables tables;
  if (tables.alpha != alpha || tables.packed != packed) {
    tables.alpha = alpha;
    tables.packed = packed;
    tables.s = MakeTable(packed, alpha);
    tables.b = MakeTable(packed, 255 - alpha);
  }
  return tables;
}

VX3_AVX512 inline Z Lookup(const Table& t, Z index) {
  const Z low = _mm512_permutex2var_epi8(t.q[0], index, t.q[1]);
  const Z high = _mm512_permutex2var_epi8(t.q[2], index, t.q[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

VX3_AVX512 inline Z Blend(const Tables& t, Z s, Z b) {
  return _mm512_add_epi8(Lookup(t.s, s), Lookup(t.b, b));
}

// Bytes of pixels 0, 2, 4 ... of a run, for vector k of a 192-byte period (6 and 64 meet
// there).
constexpr uint64_t AlternateMask(int k) {
  uint64_t m = 0;
  for (int j = 0; j < 64; ++j)
    if ((64 * k + j) % 6 < 3) m |= uint64_t{1} << j;
  return m;
}
constexpr uint64_t kAlternate[3] = {AlternateMask(0), AlternateMask(1), AlternateMask(2)};

// n bytes blended; with alternate, only the bytes of pixels 0, 2, 4 ... are written.
VX3_AVX512 void BlendBytes(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n, int alpha,
                           bool packed, bool alternate) {
  const Tables& t = TablesFor(alpha, packed);
  std::size_t i = 0;
  int phase = 0;
  for (; i + 64 <= n; i += 64, phase = phase == 2 ? 0 : phase + 1) {
    const Z r = Blend(t, _mm512_loadu_si512(s + i), _mm512_loadu_si512(b + i));
    if (alternate)
      _mm512_mask_storeu_epi8(d + i, kAlternate[phase], r);
    else
      _mm512_storeu_si512(d + i, r);
  }
  if (i < n) {
    __mmask64 left = (uint64_t{1} << (n - i)) - 1;  // n - i < 64
    const Z r =
        Blend(t, _mm512_maskz_loadu_epi8(left, s + i), _mm512_maskz_loadu_epi8(left, b + i));
    if (alternate) left &= kAlternate[phase];
    _mm512_mask_storeu_epi8(d + i, left, r);
  }
}

VX3_AVX512 void BlendTable(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                           int alpha) {
  BlendBytes(d, s, b, n, alpha, false, false);
}

VX3_AVX512 void BlendTableAlternate(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                                    int alpha) {
  BlendBytes(d, s, b, n, alpha, false, true);
}

VX3_AVX512 void BlendPackedAlternate(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                                     int alpha) {
  BlendBytes(d, s, b, n, alpha, true, true);
}

// The vectors of a row's last partial block of `count` units (1 to 31 pixels, or bytes for
// the byte-stream blend): only the bytes of those units are read (the others as zero) and
// written.
struct PartBlock {
  std::size_t count;
  VX3_AVX512 bool Has(std::size_t unit, int k) const {
    return unit * count > 32 * static_cast<std::size_t>(k);
  }
  VX3_AVX512 __mmask32 Mask(std::size_t unit, int k) const {
    const std::size_t bytes = unit * count, from = 32 * static_cast<std::size_t>(k);
    if (bytes <= from) return 0;
    return bytes - from >= 32 ? ~__mmask32{0} : (__mmask32{1} << (bytes - from)) - 1;
  }
  VX3_AVX512 V Load(const uint8_t* p, std::size_t unit, int k) const {
    return _mm256_maskz_loadu_epi8(Mask(unit, k), p + 32 * static_cast<std::ptrdiff_t>(k));
  }
  VX3_AVX512 void Store(uint8_t* p, std::size_t unit, int k, V v) const {
    _mm256_mask_storeu_epi8(p + 32 * static_cast<std::ptrdiff_t>(k), Mask(unit, k), v);
  }
};

// block(io, i) for the whole blocks of 32 units from unit i, then once for the partial last.
template <class Block>
VX3_AVX512 inline void InBlocks(std::size_t n, Block block) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) block(WholeBlock{}, i);
  if (i < n) block(PartBlock{n - i}, i);
}

VX3_AVX512 void BlendPacked(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                            int alpha) {
  const PackedOp op(alpha);
  InBlocks(n, [&](const auto& io, std::size_t i)
                  VX3_AVX512 { BlendBlock(io, op, d + i, s + i, b + i); });
}

VX3_AVX512 void AlphaOver(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t pixels) {
  const AlphaShuffles m;
  InBlocks(pixels, [&](const auto& io, std::size_t i)
                       VX3_AVX512 { AlphaOverBlock(io, m, d + 3 * i, s + 4 * i, b + 3 * i); });
}

VX3_AVX512 void RuleWipe(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                         std::size_t pixels, int level, bool reverse) {
  if (RuleWipeOneSide(d, a, b, pixels, level, reverse)) return;
  const WipeOp op(level, reverse);
  InBlocks(pixels, [&](const auto& io, std::size_t i) VX3_AVX512 {
    RuleWipeBlock(io, op, d + 3 * i, a + 3 * i, b + 3 * i, rule + i);
  });
}

VX3_AVX512 void RuleBlend(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                          std::size_t pixels, int level) {
  const RuleBlendOp op(level);
  InBlocks(pixels, [&](const auto& io, std::size_t i) VX3_AVX512 {
    RuleBlendBlock(io, op, d + 3 * i, a + 3 * i, b + 3 * i, rule + i);
  });
}

constexpr Kernels kAvx512 = {
    "avx512",  BlendTable, BlendPacked, BlendTableAlternate, BlendPackedAlternate,
    AlphaOver, RuleWipe,   RuleBlend,
};

#undef VX3_BLOCK_TARGET
#undef VX3_AVX512

}  // namespace

const Kernels* Avx512() {
  static const bool usable = Avx2() && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vl") &&
                             __builtin_cpu_supports("avx512vbmi");
  return usable ? &kAvx512 : nullptr;
}

}  // namespace pixel_stream

#else

namespace pixel_stream {
const Kernels* Avx512() {
  return nullptr;
}
}  // namespace pixel_stream

#endif
