// The byte-stream kernels in AVX2, taken at run time where the processor has it (the build
// itself targets the x86-64 base). A row's last partial block is done in vectors too
// (RunWithTail); only the dithered blends leave it to the plain loops.
#include <cstdint>
#include <cstring>

#include "graphics/compose/pixel_stream_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Every function that touches a vector carries the AVX2 target itself (both compilers
// honour the attribute; the rest of the build stays at the base set).
#define VX3_AVX2 __attribute__((target("avx2")))
#define VX3_BLOCK_TARGET VX3_AVX2
#include "graphics/compose/pixel_stream_blocks.h"

namespace pixel_stream {
namespace {

struct Mask32 {
  int8_t b[32];
};

// Bytes of the dithered pattern: pixels 0, 2, 4 ... of a run are on. Vector k of a 96-byte
// period (the least common multiple of 6 and 32).
constexpr Mask32 AlternateMask(int k) {
  Mask32 m{};
  for (int j = 0; j < 32; ++j) m.b[j] = (32 * k + j) % 6 < 3 ? int8_t{-1} : int8_t{0};
  return m;
}

constexpr Mask32 kAlternate[3] = {AlternateMask(0), AlternateMask(1), AlternateMask(2)};

VX3_AVX2 inline V Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
VX3_AVX2 inline void Store(uint8_t* p, V v) {
  _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
}
VX3_AVX2 inline V Load32(const int8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}

template <class Op>
VX3_AVX2 std::size_t BlendRun(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n,
                              int alpha) {
  const Op op(alpha);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) BlendBlock(WholeBlock{}, op, d + i, s + i, b + i);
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

VX3_AVX2 std::size_t AlphaOverRun(uint8_t* d, const uint8_t* s, const uint8_t* b,
                                  std::size_t pixels) {
  const AlphaShuffles m;
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, s += 128, b += 96)
    AlphaOverBlock(WholeBlock{}, m, d, s, b);
  return i;
}

VX3_AVX2 std::size_t RuleWipeRun(uint8_t* d, const uint8_t* a, const uint8_t* b,
                                 const uint8_t* rule, std::size_t pixels, int level, bool reverse) {
  const WipeOp op(level, reverse);
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, a += 96, b += 96)
    RuleWipeBlock(WholeBlock{}, op, d, a, b, rule + i);
  return i;
}

VX3_AVX2 std::size_t RuleBlendRun(uint8_t* d, const uint8_t* a, const uint8_t* b,
                                  const uint8_t* rule, std::size_t pixels, int level) {
  const RuleBlendOp op(level);
  std::size_t i = 0;
  for (; i + 32 <= pixels; i += 32, d += 96, a += 96, b += 96)
    RuleBlendBlock(WholeBlock{}, op, d, a, b, rule + i);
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
  if (RuleWipeOneSide(d, a, b, pixels, level, reverse)) return;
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

#undef VX3_BLOCK_TARGET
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
