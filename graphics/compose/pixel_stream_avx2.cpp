// The byte-stream kernels in AVX2, taken at run time where the processor has it (the build
// itself targets the x86-64 base). Every weight product is exact: for w, v in 0..255,
// (w v + 127) / 255 is the high half of 257 (w v + 128), one multiply-high in 16-bit lanes
// (MulDiv255x16; the exhaustive kernel test holds it to the table). A row's last partial
// block is done in vectors too (RunWithTail); only the dithered blends leave it to the plain
// loops.
#include <cstdint>
#include <cstring>

#include "graphics/compose/pixel_stream_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#define VX3_HAVE_AVX2_KERNELS 1

namespace pixel_stream {
namespace {

// Byte-shuffle masks that gather pixels of the 3-byte stream, built once at compile time
// (plain arrays, so that the vector code below calls no library function). A run of 16
// pixels spans 48 stream bytes: chunks 0, 1 and 2 of 16 bytes each.
struct Mask16 {
  int8_t b[16];
};
struct Mask32 {
  int8_t b[32];
};

// Stream chunk c of a group of 16 one-byte-a-pixel values (rule bytes or masks): byte j
// takes value (16 c + j) / 3.
constexpr Mask16 SpreadMask(int c) {
  Mask16 m{};
  for (int j = 0; j < 16; ++j) m.b[j] = static_cast<int8_t>((16 * c + j) / 3);
  return m;
}

// Stream chunk c of a group of 16 four-byte pixels held in four 16-byte vectors; the chunk
// draws on vectors c ("first") and c + 1 ("second"). channel < 0 takes the colour byte of
// the stream position, else that byte of every pixel (3: coverage).
constexpr Mask16 GatherMask(int c, bool second, int channel) {
  Mask16 m{};
  for (int j = 0; j < 16; ++j) {
    const int p = 16 * c + j;
    const int pixel = p / 3;
    const int byte = channel < 0 ? p % 3 : channel;
    const bool here = pixel / 4 == c + (second ? 1 : 0);
    m.b[j] = here ? static_cast<int8_t>((pixel % 4) * 4 + byte) : int8_t{-128};
  }
  return m;
}

// Bytes of the dithered pattern: pixels 0, 2, 4 ... of a run are on. Vector k of a 96-byte
// period (the least common multiple of 6 and 32).
constexpr Mask32 AlternateMask(int k) {
  Mask32 m{};
  for (int j = 0; j < 32; ++j) m.b[j] = (32 * k + j) % 6 < 3 ? int8_t{-1} : int8_t{0};
  return m;
}

constexpr Mask16 kSpread[3] = {SpreadMask(0), SpreadMask(1), SpreadMask(2)};
constexpr Mask16 kGatherColour[6] = {GatherMask(0, false, -1), GatherMask(0, true, -1),
                                     GatherMask(1, false, -1), GatherMask(1, true, -1),
                                     GatherMask(2, false, -1), GatherMask(2, true, -1)};
constexpr Mask16 kGatherAlpha[6] = {GatherMask(0, false, 3), GatherMask(0, true, 3),
                                    GatherMask(1, false, 3), GatherMask(1, true, 3),
                                    GatherMask(2, false, 3), GatherMask(2, true, 3)};
constexpr Mask32 kAlternate[3] = {AlternateMask(0), AlternateMask(1), AlternateMask(2)};

// Every function that touches a vector carries the AVX2 target itself (both compilers
// honour the attribute; the rest of the build stays at the base set).
#define VX3_AVX2 __attribute__((target("avx2")))

using V = __m256i;

VX3_AVX2 inline V Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
VX3_AVX2 inline void Store(uint8_t* p, V v) {
  _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
}
VX3_AVX2 inline __m128i Load16(const int8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
VX3_AVX2 inline V Load32(const int8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
// A 32-byte shuffle whose lanes use masks lo and hi.
VX3_AVX2 inline V Masks(const Mask16& lo, const Mask16& hi) {
  return _mm256_set_m128i(Load16(hi.b), Load16(lo.b));
}

// (w v + 127) / 255 in 16-bit lanes: the high half of 257 (w v + 128).
VX3_AVX2 inline V MulDiv255x16(V w, V v) {
  const V t = _mm256_add_epi16(_mm256_mullo_epi16(w, v), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Table blend of 32 bytes of s over b, each at its own weight byte of w: in 16-bit lanes
// b + MulDiv255(w, s) - MulDiv255(w, b), since MulDiv255(255 - w, b) = b - MulDiv255(w, b).
VX3_AVX2 inline V TableBlendEach(V w, V s, V b) {
  const V z = _mm256_setzero_si256();
  V half[2];
  for (int h = 0; h < 2; ++h) {
    const V wh = h ? _mm256_unpackhi_epi8(w, z) : _mm256_unpacklo_epi8(w, z);
    const V sh = h ? _mm256_unpackhi_epi8(s, z) : _mm256_unpacklo_epi8(s, z);
    const V bh = h ? _mm256_unpackhi_epi8(b, z) : _mm256_unpacklo_epi8(b, z);
    half[h] = _mm256_add_epi16(_mm256_sub_epi16(bh, MulDiv255x16(wh, bh)), MulDiv255x16(wh, sh));
  }
  return _mm256_packus_epi16(half[0], half[1]);
}

// The constant-weight table blend takes the byte multiply-add instead, which is quicker at
// one weight. As above, a blend of x over y at a weight w of at most 127 is
// y + MulDiv255(w, x) - MulDiv255(w, y), and one at 255 - w is the same with x and y
// exchanged, so the weight comes down to 0..127, small enough for the unsigned-by-signed
// multiply-add. Lanes hold the pairs (v, 2) and the weight pairs (w, 64): the multiply-add
// is w v + 128, exactly (at most 127 x 255 + 128).
VX3_AVX2 inline V Product(V v_pairs, V w_pairs) {
  return _mm256_mulhi_epu16(_mm256_maddubs_epi16(v_pairs, w_pairs), _mm256_set1_epi16(257));
}

// y + MulDiv255(w, x) - MulDiv255(w, y) from pairs (a pair (y, 2) is y + 512).
VX3_AVX2 inline V Mix16(V x_pairs, V y_pairs, V w_pairs) {
  const V y = _mm256_sub_epi16(y_pairs, _mm256_set1_epi16(512));
  return _mm256_sub_epi16(_mm256_add_epi16(y, Product(x_pairs, w_pairs)),
                          Product(y_pairs, w_pairs));
}

// Blend of 32 bytes x over y at the weight pairs w_pairs.
VX3_AVX2 inline V Mix(V x, V y, V w_pairs) {
  const V two = _mm256_set1_epi8(2);
  const V lo = Mix16(_mm256_unpacklo_epi8(x, two), _mm256_unpacklo_epi8(y, two), w_pairs);
  const V hi = Mix16(_mm256_unpackhi_epi8(x, two), _mm256_unpackhi_epi8(y, two), w_pairs);
  return _mm256_packus_epi16(lo, hi);
}

// (a s) >> 8 + (ia b) >> 8: a byte unpacked above a zero byte is v << 8, and the high half
// of (v << 8) x a is (a v) >> 8.
VX3_AVX2 inline V PackedBlend(V a16, V ia16, V s, V b) {
  const V z = _mm256_setzero_si256();
  const V lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(z, s), a16),
                                _mm256_mulhi_epu16(_mm256_unpacklo_epi8(z, b), ia16));
  const V hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(z, s), a16),
                                _mm256_mulhi_epu16(_mm256_unpackhi_epi8(z, b), ia16));
  return _mm256_packus_epi16(lo, hi);
}

struct TableOp {
  V w_pairs;  // (w, 64) with w = min(alpha, 255 - alpha)
  bool swap;  // alpha above 127: b over s at 255 - alpha
  VX3_AVX2 explicit TableOp(int alpha)
      : w_pairs(
            _mm256_set1_epi16(static_cast<short>((alpha <= 127 ? alpha : 255 - alpha) | 64 << 8))),
        swap(alpha > 127) {}
  VX3_AVX2 V operator()(V s, V b) const { return swap ? Mix(b, s, w_pairs) : Mix(s, b, w_pairs); }
};

struct PackedOp {
  V a16, ia16;
  VX3_AVX2 explicit PackedOp(int alpha)
      : a16(_mm256_set1_epi16(static_cast<short>(alpha))),
        ia16(_mm256_set1_epi16(static_cast<short>(255 - alpha))) {}
  VX3_AVX2 V operator()(V s, V b) const { return PackedBlend(a16, ia16, s, b); }
};

template <class Op>
VX3_AVX2 std::size_t BlendRun(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                              int alpha) {
  const Op op(alpha);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) Store(d + i, op(Load(s + i), Load(b + i)));
  return i;
}

template <class Op>
VX3_AVX2 std::size_t AlternateRun(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                                  int alpha) {
  const Op op(alpha);
  const V m0 = Load32(kAlternate[0].b);
  const V m1 = Load32(kAlternate[1].b);
  const V m2 = Load32(kAlternate[2].b);
  std::size_t i = 0;
  for (; i + 96 <= n; i += 96) {
    Store(d + i, _mm256_blendv_epi8(Load(d + i), op(Load(s + i), Load(b + i)), m0));
    Store(d + i + 32,
          _mm256_blendv_epi8(Load(d + i + 32), op(Load(s + i + 32), Load(b + i + 32)), m1));
    Store(d + i + 64,
          _mm256_blendv_epi8(Load(d + i + 64), op(Load(s + i + 64), Load(b + i + 64)), m2));
  }
  return i;  // a multiple of 6: the pattern goes on in phase
}

// The three 32-byte stream vectors of 32 one-byte-a-pixel values v.
struct Spread {
  V m01, m20, m12;
  VX3_AVX2 Spread()
      : m01(Masks(kSpread[0], kSpread[1])),
        m20(Masks(kSpread[2], kSpread[0])),
        m12(Masks(kSpread[1], kSpread[2])) {}
  VX3_AVX2 void operator()(V v, V out[3]) const {
    out[0] = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(v, 0x44), m01);
    out[1] = _mm256_shuffle_epi8(v, m20);
    out[2] = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(v, 0xEE), m12);
  }
};

// 96 bytes (32 pixels) copied in three vectors, with no call; nothing when d is from.
VX3_AVX2 inline void Copy96(uint8_t* d, const uint8_t* from) {
  if (from == d) return;
  const V x0 = Load(from), x1 = Load(from + 32), x2 = Load(from + 64);
  Store(d, x0);
  Store(d + 32, x1);
  Store(d + 64, x2);
}

// 32 pixels that all take a (0xFF bytes of choose_a) or all take b: their 96 bytes are
// copied whole (and not at all from the destination itself); false when they mix.
VX3_AVX2 inline bool TakeWhole(uint8_t* d, const uint8_t* a, const uint8_t* b, V choose_a) {
  const int taken = _mm256_movemask_epi8(choose_a);
  if (taken != 0 && taken != -1) return false;
  Copy96(d, taken ? a : b);
  return true;
}

// The coverage blend of 32 stream bytes; where all of them are opaque, the source itself.
VX3_AVX2 inline void CoverStore(uint8_t* d, V w, V s, const uint8_t* b) {
  const V opaque = _mm256_cmpeq_epi8(w, _mm256_set1_epi8(-1));
  Store(d, _mm256_movemask_epi8(opaque) == -1 ? s : TableBlendEach(w, s, Load(b)));
}

VX3_AVX2 std::size_t AlphaOverRun(uint8_t* d, const uint8_t* s, const uint8_t* b,
                                  std::size_t pixels) {
  const V alpha_bytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const V c0p = Masks(kGatherColour[0], kGatherColour[2]);
  const V c0q = Masks(kGatherColour[1], kGatherColour[3]);
  const V c1p = Masks(kGatherColour[4], kGatherColour[0]);
  const V c1q = Masks(kGatherColour[5], kGatherColour[1]);
  const V c2p = Masks(kGatherColour[2], kGatherColour[4]);
  const V c2q = Masks(kGatherColour[3], kGatherColour[5]);
  const V a0p = Masks(kGatherAlpha[0], kGatherAlpha[2]);
  const V a0q = Masks(kGatherAlpha[1], kGatherAlpha[3]);
  const V a1p = Masks(kGatherAlpha[4], kGatherAlpha[0]);
  const V a1q = Masks(kGatherAlpha[5], kGatherAlpha[1]);
  const V a2p = Masks(kGatherAlpha[2], kGatherAlpha[4]);
  const V a2q = Masks(kGatherAlpha[3], kGatherAlpha[5]);
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, s += 128, b += 96) {
    const V y0 = Load(s), y1 = Load(s + 32), y2 = Load(s + 64), y3 = Load(s + 96);
    // 32 transparent pixels: the backdrop, which needs no writing when it is the destination.
    const V coverage = _mm256_and_si256(
        _mm256_or_si256(_mm256_or_si256(y0, y1), _mm256_or_si256(y2, y3)), alpha_bytes);
    if (_mm256_testz_si256(coverage, coverage)) {
      Copy96(d, b);
      continue;
    }
    // Pixel quads x0..x7; each output vector draws on two pairs of them.
    const V p0 = y0, q0 = _mm256_permute2x128_si256(y0, y1, 0x21);  // (x0, x1), (x1, x2)
    const V p1 = _mm256_permute2x128_si256(y1, y2, 0x20);           // (x2, x4)
    const V q1 = _mm256_permute2x128_si256(y1, y2, 0x31);           // (x3, x5)
    const V p2 = _mm256_permute2x128_si256(y2, y3, 0x21), q2 = y3;  // (x5, x6), (x6, x7)
    const V s0 = _mm256_or_si256(_mm256_shuffle_epi8(p0, c0p), _mm256_shuffle_epi8(q0, c0q));
    const V s1 = _mm256_or_si256(_mm256_shuffle_epi8(p1, c1p), _mm256_shuffle_epi8(q1, c1q));
    const V s2 = _mm256_or_si256(_mm256_shuffle_epi8(p2, c2p), _mm256_shuffle_epi8(q2, c2q));
    const V w0 = _mm256_or_si256(_mm256_shuffle_epi8(p0, a0p), _mm256_shuffle_epi8(q0, a0q));
    const V w1 = _mm256_or_si256(_mm256_shuffle_epi8(p1, a1p), _mm256_shuffle_epi8(q1, a1q));
    const V w2 = _mm256_or_si256(_mm256_shuffle_epi8(p2, a2p), _mm256_shuffle_epi8(q2, a2q));
    CoverStore(d, w0, s0, b);
    CoverStore(d + 32, w1, s1, b + 32);
    CoverStore(d + 64, w2, s2, b + 64);
  }
  return i;
}

VX3_AVX2 std::size_t RuleWipeRun(uint8_t* d, const uint8_t* a, const uint8_t* b,
                                 const uint8_t* rule, std::size_t pixels, int level, bool reverse) {
  // take a where rule <= limit (not reversed: limit = level - 1), or where rule > level.
  const V limit = _mm256_set1_epi8(static_cast<char>(reverse ? level : level - 1));
  const Spread spread;
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, a += 96, b += 96) {
    const V r = Load(rule + i);
    const V at_most = _mm256_cmpeq_epi8(_mm256_min_epu8(r, limit), r);
    // A block that takes the destination's own pixels whole needs no writing. Other whole
    // blocks are blended like mixed ones rather than copied from one picture: reading both
    // pictures in full rows keeps their streams sequential, and a smooth rule picture (whole
    // blocks from a on one side of its edge, from b on the other) then costs what a random one
    // does, where the copies were slower.
    const int taken = _mm256_movemask_epi8(at_most) ^ (reverse ? -1 : 0);
    if ((taken == -1 && a == d) || (taken == 0 && b == d)) continue;
    V m[3];
    spread(at_most, m);
    for (int k = 0; k < 3; ++k) {
      const V va = Load(a + 32 * k), vb = Load(b + 32 * k);
      Store(d + 32 * k,
            reverse ? _mm256_blendv_epi8(va, vb, m[k]) : _mm256_blendv_epi8(vb, va, m[k]));
    }
  }
  return i;
}

VX3_AVX2 std::size_t RuleBlendRun(uint8_t* d, const uint8_t* a, const uint8_t* b,
                                  const uint8_t* rule, std::size_t pixels, int level) {
  const bool up = level >= 0;
  const V shift = _mm256_set1_epi8(
      static_cast<char>(up ? (level > 255 ? 255 : level) : (level < -255 ? 255 : -level)));
  const Spread spread;
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, a += 96, b += 96) {
    const V r = Load(rule + i);
    const V t = up ? _mm256_adds_epu8(r, shift) : _mm256_subs_epu8(r, shift);
    // Weights all 255 or all 0 take one picture whole.
    const V full = _mm256_cmpeq_epi8(t, _mm256_set1_epi8(-1));
    if (_mm256_testz_si256(t, t) || _mm256_movemask_epi8(full) == -1) {
      TakeWhole(d, a, b, full);
      continue;
    }
    V w[3];
    spread(t, w);
    for (int k = 0; k < 3; ++k)
      Store(d + 32 * k, TableBlendEach(w[k], Load(a + 32 * k), Load(b + 32 * k)));
  }
  return i;
}

// A run in full blocks with its partial last block: the whole block that ends at the run's
// end is worked out first, from the untouched inputs (the destination may be one of them),
// into scratch that goes over the run's end once the full blocks are done; a run shorter than
// a block is worked out from zero-padded copies of its inputs. run(d, inputs..., count) does
// full blocks of kBlock units; kDstUnit and kUnits are the bytes a unit of d and the inputs.
// (Aligning the stores with a first block done the same way cost a row of 800 pixels as much
// as the partial block saved elsewhere, and was dropped.)
template <std::size_t kBlock, std::size_t kDstUnit, std::size_t... kUnits, class Run, class... Ptr>
VX3_AVX2 inline void RunWithTail(Run run, uint8_t* d, std::size_t n, Ptr... in) {
  static_assert(sizeof...(kUnits) == sizeof...(Ptr));
  alignas(32) uint8_t last[kBlock * kDstUnit];
  const std::size_t full = n / kBlock * kBlock;
  if (full == n) {
    run(d, in..., n);
    return;
  }
  if (n >= kBlock) {
    const std::size_t at = n - kBlock;
    run(last, (in + at * kUnits)..., kBlock);
    run(d, in..., full);
    std::memcpy(d + at * kDstUnit, last, sizeof last);
    return;
  }
  alignas(32) uint8_t padded[(kUnits + ...) * kBlock] = {};
  uint8_t* next = padded;
  auto copy = [&next, n](const uint8_t* p, std::size_t unit) {
    uint8_t* q = next;
    std::memcpy(q, p, n * unit);
    next += unit * kBlock;
    return static_cast<const uint8_t*>(q);
  };
  run(last, copy(in, kUnits)..., kBlock);
  std::memcpy(d, last, n * kDstUnit);
}

VX3_AVX2 void BlendTable(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n, int alpha) {
  RunWithTail<32, 1, 1, 1>([alpha](uint8_t* o, const uint8_t* x, const uint8_t* y, std::size_t m)
                               VX3_AVX2 { return BlendRun<TableOp>(o, x, y, m, alpha); },
                           d, n, s, b);
}

VX3_AVX2 void BlendPacked(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                          int alpha) {
  RunWithTail<32, 1, 1, 1>([alpha](uint8_t* o, const uint8_t* x, const uint8_t* y, std::size_t m)
                               VX3_AVX2 { return BlendRun<PackedOp>(o, x, y, m, alpha); },
                           d, n, s, b);
}

VX3_AVX2 void BlendTableAlternate(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                                  int alpha) {
  const std::size_t done = AlternateRun<TableOp>(d, s, b, n, alpha);
  Generic().blend_table_alternate(d + done, s + done, b + done, n - done, alpha);
}

VX3_AVX2 void BlendPackedAlternate(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                                   int alpha) {
  const std::size_t done = AlternateRun<PackedOp>(d, s, b, n, alpha);
  Generic().blend_packed_alternate(d + done, s + done, b + done, n - done, alpha);
}

VX3_AVX2 void AlphaOver(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t pixels) {
  RunWithTail<32, 3, 4, 3>([](uint8_t* o, const uint8_t* x, const uint8_t* y, std::size_t m)
                               VX3_AVX2 { return AlphaOverRun(o, x, y, m); },
                           d, pixels, s, b);
}

VX3_AVX2 void RuleWipe(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                       std::size_t pixels, int level, bool reverse) {
  // Levels that pick one side everywhere (and those a byte compare cannot hold).
  const bool all_a = reverse ? level < 0 : level > 255;
  const bool all_b = reverse ? level >= 255 : level <= 0;
  if (all_a || all_b) {
    const uint8_t* from = all_a ? a : b;
    if (from != d) std::memmove(d, from, 3 * pixels);
    return;
  }
  RunWithTail<32, 3, 3, 3, 1>([level, reverse](uint8_t* o, const uint8_t* x, const uint8_t* y,
                                               const uint8_t* r, std::size_t m)
                                  VX3_AVX2 { return RuleWipeRun(o, x, y, r, m, level, reverse); },
                              d, pixels, a, b, rule);
}

VX3_AVX2 void RuleBlend(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                        std::size_t pixels, int level) {
  RunWithTail<32, 3, 3, 3, 1>(
      [level](uint8_t* o, const uint8_t* x, const uint8_t* y, const uint8_t* r, std::size_t m)
          VX3_AVX2 { return RuleBlendRun(o, x, y, r, m, level); },
      d, pixels, a, b, rule);
}

constexpr Kernels kAvx2 = {
    "avx2",    BlendTable, BlendPacked, BlendTableAlternate, BlendPackedAlternate,
    AlphaOver, RuleWipe,   RuleBlend,
};

#undef VX3_AVX2

}  // namespace

const Kernels* Avx2() {
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable ? &kAvx2 : nullptr;
}

}  // namespace pixel_stream

#else

namespace pixel_stream {
const Kernels* Avx2() {
  return nullptr;
}
}  // namespace pixel_stream

#endif
