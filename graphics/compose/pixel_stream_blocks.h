// The 32-pixel blocks of the vector kernels in 256-bit vectors, shared by the AVX2 set and the
// AVX-512 one. Every weight product is exact: for w, v in 0..255, (w v + 127) / 255 is the high
// half of 257 (w v + 128), one multiply-high in 16-bit lanes (MulDiv255x16; the exhaustive
// kernel test holds it to the table).
//
// A block reads and writes its vectors through an Io: WholeBlock does plain loads and stores;
// the AVX-512 set passes one that masks the bytes past a row's end, so that a row's last
// partial block is the same arithmetic on the bytes that are there. Each block reads its
// inputs before it writes, so a destination may be one of them.
//
// The includer defines VX3_BLOCK_TARGET, the target attribute of its kernel set (at least
// AVX2); everything here is internal to the including file, so each set gets its own copy
// compiled for its own target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#ifndef VX3_BLOCK_TARGET
#error "define VX3_BLOCK_TARGET, the target attribute of the including kernel set"
#endif

namespace pixel_stream {
namespace {

// Byte-shuffle masks that gather pixels of the 3-byte stream, built once at compile time
// (plain arrays, so that the vector code below calls no library function). A run of 16
// pixels spans 48 stream bytes: chunks 0, 1 and 2 of 16 bytes each.
struct Mask16 {
  int8_t b[16];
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

constexpr Mask16 kSpread[3] = {SpreadMask(0), SpreadMask(1), SpreadMask(2)};
constexpr Mask16 kGatherColour[6] = {GatherMask(0, false, -1), GatherMask(0, true, -1),
                                     GatherMask(1, false, -1), GatherMask(1, true, -1),
                                     GatherMask(2, false, -1), GatherMask(2, true, -1)};
constexpr Mask16 kGatherAlpha[6] = {GatherMask(0, false, 3), GatherMask(0, true, 3),
                                    GatherMask(1, false, 3), GatherMask(1, true, 3),
                                    GatherMask(2, false, 3), GatherMask(2, true, 3)};

using V = __m256i;

VX3_BLOCK_TARGET inline __m128i Load16(const int8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// A 32-byte shuffle whose lanes use masks lo and hi.
VX3_BLOCK_TARGET inline V Masks(const Mask16& lo, const Mask16& hi) {
  return _mm256_set_m128i(Load16(hi.b), Load16(lo.b));
}

// The vectors of a block as they are: vector k of a stream is the 32 bytes at p + 32 k. Has
// tells whether vector k holds any byte of the block (a partial block skips the work of the
// others).
struct WholeBlock {
  static constexpr bool Has(std::size_t /*unit*/, int /*k*/) { return true; }
  VX3_BLOCK_TARGET V Load(const uint8_t* p, std::size_t /*unit*/, int k) const {
    return _mm256_loadu_si256(reinterpret_cast<const V*>(p + 32 * static_cast<std::ptrdiff_t>(k)));
  }
  VX3_BLOCK_TARGET void Store(uint8_t* p, std::size_t /*unit*/, int k, V v) const {
    _mm256_storeu_si256(reinterpret_cast<V*>(p + 32 * static_cast<std::ptrdiff_t>(k)), v);
  }
};

// (w v + 127) / 255 in 16-bit lanes: the high half of 257 (w v + 128).
VX3_BLOCK_TARGET inline V MulDiv255x16(V w, V v) {
  const V t = _mm256_add_epi16(_mm256_mullo_epi16(w, v), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Table blend of 32 bytes of s over b, each at its own weight byte of w: in 16-bit lanes
// b + MulDiv255(w, s) - MulDiv255(w, b), since MulDiv255(255 - w, b) = b - MulDiv255(w, b).
VX3_BLOCK_TARGET inline V TableBlendEach(V w, V s, V b) {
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
VX3_BLOCK_TARGET inline V Product(V v_pairs, V w_pairs) {
  return _mm256_mulhi_epu16(_mm256_maddubs_epi16(v_pairs, w_pairs), _mm256_set1_epi16(257));
}

// y + MulDiv255(w, x) - MulDiv255(w, y) from pairs (a pair (y, 2) is y + 512).
VX3_BLOCK_TARGET inline V Mix16(V x_pairs, V y_pairs, V w_pairs) {
  const V y = _mm256_sub_epi16(y_pairs, _mm256_set1_epi16(512));
  return _mm256_sub_epi16(_mm256_add_epi16(y, Product(x_pairs, w_pairs)),
                          Product(y_pairs, w_pairs));
}

// Blend of 32 bytes x over y at the weight pairs w_pairs.
VX3_BLOCK_TARGET inline V Mix(V x, V y, V w_pairs) {
  const V two = _mm256_set1_epi8(2);
  const V lo = Mix16(_mm256_unpacklo_epi8(x, two), _mm256_unpacklo_epi8(y, two), w_pairs);
  const V hi = Mix16(_mm256_unpackhi_epi8(x, two), _mm256_unpackhi_epi8(y, two), w_pairs);
  return _mm256_packus_epi16(lo, hi);
}

// (a s) >> 8 + (ia b) >> 8: a byte unpacked above a zero byte is v << 8, and the high half
// of (v << 8) x a is (a v) >> 8.
VX3_BLOCK_TARGET inline V PackedBlend(V a16, V ia16, V s, V b) {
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
  VX3_BLOCK_TARGET explicit TableOp(int alpha)
      : w_pairs(
            _mm256_set1_epi16(static_cast<short>((alpha <= 127 ? alpha : 255 - alpha) | 64 << 8))),
        swap(alpha > 127) {}
  VX3_BLOCK_TARGET V operator()(V s, V b) const {
    return swap ? Mix(b, s, w_pairs) : Mix(s, b, w_pairs);
  }
};

struct PackedOp {
  V a16, ia16;
  VX3_BLOCK_TARGET explicit PackedOp(int alpha)
      : a16(_mm256_set1_epi16(static_cast<short>(alpha))),
        ia16(_mm256_set1_epi16(static_cast<short>(255 - alpha))) {}
  VX3_BLOCK_TARGET V operator()(V s, V b) const { return PackedBlend(a16, ia16, s, b); }
};

// 32 bytes of a one-weight blend.
template <class Io, class Op>
VX3_BLOCK_TARGET inline void BlendBlock(const Io& io, const Op& op, uint8_t* d, const uint8_t* s,
                                        const uint8_t* b) {
  io.Store(d, 1, 0, op(io.Load(s, 1, 0), io.Load(b, 1, 0)));
}

// The three 32-byte stream vectors of 32 one-byte-a-pixel values v.
struct Spread {
  V m01, m20, m12;
  VX3_BLOCK_TARGET Spread()
      : m01(Masks(kSpread[0], kSpread[1])),
        m20(Masks(kSpread[2], kSpread[0])),
        m12(Masks(kSpread[1], kSpread[2])) {}
  VX3_BLOCK_TARGET void operator()(V v, V out[3]) const {
    out[0] = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(v, 0x44), m01);
    out[1] = _mm256_shuffle_epi8(v, m20);
    out[2] = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(v, 0xEE), m12);
  }
};

// 96 bytes (32 pixels) copied in three vectors, with no call; nothing when d is from.
template <class Io>
VX3_BLOCK_TARGET inline void Copy96(const Io& io, uint8_t* d, const uint8_t* from) {
  if (from == d) return;
  const V x0 = io.Load(from, 3, 0), x1 = io.Load(from, 3, 1), x2 = io.Load(from, 3, 2);
  io.Store(d, 3, 0, x0);
  io.Store(d, 3, 1, x1);
  io.Store(d, 3, 2, x2);
}

// The coverage blend of 32 stream bytes; where all of them are opaque, the source itself.
template <class Io>
VX3_BLOCK_TARGET inline void CoverStore(const Io& io, uint8_t* d, int k, V w, V s,
                                        const uint8_t* b) {
  if (!io.Has(3, k)) return;
  const V opaque = _mm256_cmpeq_epi8(w, _mm256_set1_epi8(-1));
  io.Store(d, 3, k,
           _mm256_movemask_epi8(opaque) == -1 ? s : TableBlendEach(w, s, io.Load(b, 3, k)));
}

// The shuffles that turn 32 four-byte pixels into the colour and coverage of their three
// stream vectors.
struct AlphaShuffles {
  V c0p, c0q, c1p, c1q, c2p, c2q, a0p, a0q, a1p, a1q, a2p, a2q;
  VX3_BLOCK_TARGET AlphaShuffles()
      : c0p(Masks(kGatherColour[0], kGatherColour[2])),
        c0q(Masks(kGatherColour[1], kGatherColour[3])),
        c1p(Masks(kGatherColour[4], kGatherColour[0])),
        c1q(Masks(kGatherColour[5], kGatherColour[1])),
        c2p(Masks(kGatherColour[2], kGatherColour[4])),
        c2q(Masks(kGatherColour[3], kGatherColour[5])),
        a0p(Masks(kGatherAlpha[0], kGatherAlpha[2])),
        a0q(Masks(kGatherAlpha[1], kGatherAlpha[3])),
        a1p(Masks(kGatherAlpha[4], kGatherAlpha[0])),
        a1q(Masks(kGatherAlpha[5], kGatherAlpha[1])),
        a2p(Masks(kGatherAlpha[2], kGatherAlpha[4])),
        a2q(Masks(kGatherAlpha[3], kGatherAlpha[5])) {}
};

// 32 pixels: d (3 bytes a pixel) := 4-byte s over b at s's fourth byte.
template <class Io>
VX3_BLOCK_TARGET inline void AlphaOverBlock(const Io& io, const AlphaShuffles& m, uint8_t* d,
                                            const uint8_t* s, const uint8_t* b) {
  const V alpha_bytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const V y0 = io.Load(s, 4, 0), y1 = io.Load(s, 4, 1), y2 = io.Load(s, 4, 2),
          y3 = io.Load(s, 4, 3);
  // 32 transparent pixels: the backdrop, which needs no writing when it is the destination.
  const V coverage = _mm256_and_si256(
      _mm256_or_si256(_mm256_or_si256(y0, y1), _mm256_or_si256(y2, y3)), alpha_bytes);
  if (_mm256_testz_si256(coverage, coverage)) return Copy96(io, d, b);
  // Pixel quads x0..x7; each output vector draws on two pairs of them.
  const V p0 = y0, q0 = _mm256_permute2x128_si256(y0, y1, 0x21);  // (x0, x1), (x1, x2)
  const V p1 = _mm256_permute2x128_si256(y1, y2, 0x20);           // (x2, x4)
  const V q1 = _mm256_permute2x128_si256(y1, y2, 0x31);           // (x3, x5)
  const V p2 = _mm256_permute2x128_si256(y2, y3, 0x21), q2 = y3;  // (x5, x6), (x6, x7)
  const V s0 = _mm256_or_si256(_mm256_shuffle_epi8(p0, m.c0p), _mm256_shuffle_epi8(q0, m.c0q));
  const V s1 = _mm256_or_si256(_mm256_shuffle_epi8(p1, m.c1p), _mm256_shuffle_epi8(q1, m.c1q));
  const V s2 = _mm256_or_si256(_mm256_shuffle_epi8(p2, m.c2p), _mm256_shuffle_epi8(q2, m.c2q));
  const V w0 = _mm256_or_si256(_mm256_shuffle_epi8(p0, m.a0p), _mm256_shuffle_epi8(q0, m.a0q));
  const V w1 = _mm256_or_si256(_mm256_shuffle_epi8(p1, m.a1p), _mm256_shuffle_epi8(q1, m.a1q));
  const V w2 = _mm256_or_si256(_mm256_shuffle_epi8(p2, m.a2p), _mm256_shuffle_epi8(q2, m.a2q));
  CoverStore(io, d, 0, w0, s0, b);
  CoverStore(io, d, 1, w1, s1, b);
  CoverStore(io, d, 2, w2, s2, b);
}

// Levels that pick one side of a wipe everywhere (and those a byte compare cannot hold) are
// one copy of the row; false for the others.
inline bool RuleWipeOneSide(uint8_t* d, const uint8_t* a, const uint8_t* b, std::size_t pixels,
                            int level, bool reverse) {
  const bool all_a = reverse ? level < 0 : level > 255;
  const bool all_b = reverse ? level >= 255 : level <= 0;
  if (!all_a && !all_b) return false;
  const uint8_t* from = all_a ? a : b;
  if (from != d) std::memmove(d, from, 3 * pixels);
  return true;
}

// The wipe's comparison at one level between 1 and 254 (not reversed) or 0 and 254.
struct WipeOp {
  // take a where rule <= limit (not reversed: limit = level - 1), or where rule > level.
  V limit;
  bool reverse;
  Spread spread;
  VX3_BLOCK_TARGET WipeOp(int level, bool reversed)
      : limit(_mm256_set1_epi8(static_cast<char>(reversed ? level : level - 1))),
        reverse(reversed) {}
};

// 32 pixels of the wipe.
template <class Io>
VX3_BLOCK_TARGET inline void RuleWipeBlock(const Io& io, const WipeOp& op, uint8_t* d,
                                           const uint8_t* a, const uint8_t* b,
                                           const uint8_t* rule) {
  const V r = io.Load(rule, 1, 0);
  const V at_most = _mm256_cmpeq_epi8(_mm256_min_epu8(r, op.limit), r);
  // A block that takes the destination's own pixels whole needs no writing. Other whole
  // blocks are blended like mixed ones rather than copied from one picture: reading both
  // pictures in full rows keeps their streams sequential, and a smooth rule picture (whole
  // blocks from a on one side of its edge, from b on the other) then costs what a random one
  // does, where the copies were slower.
  const int taken = _mm256_movemask_epi8(at_most) ^ (op.reverse ? -1 : 0);
  if ((taken == -1 && a == d) || (taken == 0 && b == d)) return;
  V m[3];
  op.spread(at_most, m);
  for (int k = 0; k < 3 && io.Has(3, k); ++k) {
    const V va = io.Load(a, 3, k), vb = io.Load(b, 3, k);
    io.Store(d, 3, k,
             op.reverse ? _mm256_blendv_epi8(va, vb, m[k]) : _mm256_blendv_epi8(vb, va, m[k]));
  }
}

// The rule blend's weight: the rule byte moved by the level, saturated.
struct RuleBlendOp {
  bool up;
  V shift;
  Spread spread;
  VX3_BLOCK_TARGET explicit RuleBlendOp(int level)
      : up(level >= 0),
        shift(_mm256_set1_epi8(
            static_cast<char>(up ? (level > 255 ? 255 : level) : (level < -255 ? 255 : -level)))) {}
};

// 32 pixels of the rule blend.
template <class Io>
VX3_BLOCK_TARGET inline void RuleBlendBlock(const Io& io, const RuleBlendOp& op, uint8_t* d,
                                            const uint8_t* a, const uint8_t* b,
                                            const uint8_t* rule) {
  const V r = io.Load(rule, 1, 0);
  const V t = op.up ? _mm256_adds_epu8(r, op.shift) : _mm256_subs_epu8(r, op.shift);
  // Weights all 255 or all 0 take one picture whole.
  const V full = _mm256_cmpeq_epi8(t, _mm256_set1_epi8(-1));
  const int taken = _mm256_movemask_epi8(full);
  if (taken == -1) return Copy96(io, d, a);
  if (_mm256_testz_si256(t, t)) return Copy96(io, d, b);
  V w[3];
  op.spread(t, w);
  for (int k = 0; k < 3 && io.Has(3, k); ++k)
    io.Store(d, 3, k, TableBlendEach(w[k], io.Load(a, 3, k), io.Load(b, 3, k)));
}

}  // namespace
}  // namespace pixel_stream
