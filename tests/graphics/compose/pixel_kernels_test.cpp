#include "graphics/compose/pixel_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/compose/pixel_stream_kernels.h"
#include "graphics/engine/dibbox.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Random(std::size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// The engine's own weight table is the reference for every table blend.
const TDIBBox& Engine() {
  static const TDIBBox box;
  return box;
}
uint8_t TableBlend(int a, int s, int b) {
  const auto& m = Engine().MulTable;
  return static_cast<uint8_t>(m[a][s] + m[255 - a][b]);
}
uint8_t PackedBlend(int a, int s, int b) {
  return static_cast<uint8_t>(((a * s) >> 8) + (((255 - a) * b) >> 8));
}

// The kernel sets this processor can run.
std::vector<const pixel_stream::Kernels*> KernelSets() {
  std::vector<const pixel_stream::Kernels*> sets{&pixel_stream::Generic()};
  if (pixel_stream::Avx2()) sets.push_back(pixel_stream::Avx2());
  if (pixel_stream::Avx512()) sets.push_back(pixel_stream::Avx512());
  return sets;
}

TEST(PixelKernels, BothBlendFormsAtTheEdgeWeights) {
  struct Case {
    int alpha, s, b, table, packed;
  };
  const Case cases[] = {
      {0, 200, 100, 100, 99},    {1, 200, 100, 101, 99},  {1, 1, 1, 1, 0},
      {128, 255, 0, 128, 127},   {128, 0, 255, 127, 126}, {254, 10, 250, 11, 9},
      {254, 255, 255, 255, 253}, {255, 77, 200, 77, 76},  {255, 0, 200, 0, 0},
      {255, 255, 0, 255, 254},  // full alpha: the table copies, the packed form gives s - 1
  };
  // Long enough rows to reach the vector code; 3-byte, 4-byte and dithered steps.
  for (const Case& c : cases) {
    for (int step : {3, 4, 6}) {
      const int count = 40;
      const std::size_t n = static_cast<std::size_t>(step) * count;
      Bytes src(n, static_cast<uint8_t>(c.s)), bg(n, static_cast<uint8_t>(c.b));
      Bytes lut(n, 7), mmx(n, 7);
      BlendRowLut(c.alpha, src.data(), lut.data(), bg.data(), step, step, step, count);
      BlendRowMmx(src.data(), mmx.data(), bg.data(), step, step, step, c.alpha, count);
      for (std::size_t i = 0; i < n; ++i) {
        const bool colour = i % step < 3;
        SCOPED_TRACE(testing::Message()
                     << "alpha " << c.alpha << " step " << step << " byte " << i);
        ASSERT_EQ(lut[i], colour ? c.table : 7);
        ASSERT_EQ(mmx[i], colour ? c.packed : 7);
      }
    }
  }
}

// Every weight against every pair of bytes, in the vector set (the plain loops are the
// formulas themselves).
TEST(PixelKernels, ConstantBlendsAreExactForEveryWeightAndByte) {
  Bytes s(65536), b(65536), d(65536);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<uint8_t>(i);
    b[i] = static_cast<uint8_t>(i >> 8);
  }
  for (const auto* k : KernelSets()) {
    if (k == &pixel_stream::Generic() && pixel_stream::Avx2()) continue;
    SCOPED_TRACE(k->name);
    for (int a = 0; a < 256; ++a) {
      k->blend_table(d.data(), s.data(), b.data(), d.size(), a);
      for (std::size_t i = 0; i < d.size(); ++i)
        ASSERT_EQ(d[i], TableBlend(a, s[i], b[i]))
            << "alpha " << a << " s " << +s[i] << " b " << +b[i];
      k->blend_packed(d.data(), s.data(), b.data(), d.size(), a);
      for (std::size_t i = 0; i < d.size(); ++i)
        ASSERT_EQ(d[i], PackedBlend(a, s[i], b[i]))
            << "alpha " << a << " s " << +s[i] << " b " << +b[i];
    }
  }
}

// Every length of a row's last partial block of 32 pixels (and, as 3 x 1..33 bytes, of 32
// bytes), then longer runs around the vector widths and the screen's; random bytes.
std::vector<int> Widths() {
  std::vector<int> widths;
  for (int w = 1; w <= 33; ++w) widths.push_back(w);
  for (int w : {63, 95, 96, 97, 101, 203, 257, 797, 803}) widths.push_back(w);
  return widths;
}

// Destinations carry bytes past the run that no kernel may write.
constexpr std::size_t kGuard = 128;
constexpr uint8_t kGuardByte = 0xA5;
Bytes Guarded(Bytes v) {
  v.resize(v.size() + kGuard, kGuardByte);
  return v;
}
bool GuardKept(const Bytes& v) {
  return std::all_of(v.end() - kGuard, v.end(), [](uint8_t b) { return b == kGuardByte; });
}

// The inputs at one width: two 24-bit runs a and b, a 32-bit run s4, rule bytes, and what a
// destination holds before a kernel writes it.
struct Inputs {
  std::size_t px;
  Bytes a, b, s4, rule, start;
};

Inputs MakeInputs(int w, uint32_t& seed) {
  Inputs in;
  in.px = static_cast<std::size_t>(w);
  in.a = Random(3 * in.px, seed++);
  in.b = Random(3 * in.px, seed++);
  in.s4 = Random(4 * in.px, seed++);
  in.rule = Random(in.px, seed++);
  in.start = Random(3 * in.px, seed++);
  return in;
}

// Whole runs, into a separate destination and in place (a vector's worth past the last full
// one is done first and laid over the end).
void CheckWholeRunBlends(const pixel_stream::Kernels& k, const Inputs& in, int alpha) {
  const std::size_t px = in.px;
  const Bytes &a = in.a, &b = in.b;
  for (const bool in_place : {false, true}) {
    Bytes t = Guarded(in_place ? b : in.start), p = t;
    k.blend_table(t.data(), a.data(), in_place ? t.data() : b.data(), 3 * px, alpha);
    k.blend_packed(p.data(), a.data(), in_place ? p.data() : b.data(), 3 * px, alpha);
    for (std::size_t i = 0; i < 3 * px; ++i) {
      ASSERT_EQ(t[i], TableBlend(alpha, a[i], b[i])) << "alpha " << alpha << " byte " << i;
      ASSERT_EQ(p[i], PackedBlend(alpha, a[i], b[i])) << "alpha " << alpha << " byte " << i;
    }
    ASSERT_TRUE(GuardKept(t) && GuardKept(p)) << "alpha " << alpha;
  }
}

// Every other pixel, the run ending on a blended one.
void CheckAlternateBlends(const pixel_stream::Kernels& k, const Inputs& in, int alpha) {
  const std::size_t px = in.px;
  const Bytes &a = in.a, &b = in.b, &start = in.start;
  Bytes d = Guarded(start);
  k.blend_table_alternate(d.data(), a.data(), b.data(), 3 * px - (px % 2 == 0 ? 3 : 0), alpha);
  Bytes e = Guarded(start);
  k.blend_packed_alternate(e.data(), a.data(), b.data(), 3 * px - (px % 2 == 0 ? 3 : 0), alpha);
  for (std::size_t i = 0; i < 3 * px; ++i) {
    const bool on = (i / 3) % 2 == 0;
    ASSERT_EQ(d[i], on ? TableBlend(alpha, a[i], b[i]) : start[i])
        << "alpha " << alpha << " byte " << i;
    ASSERT_EQ(e[i], on ? PackedBlend(alpha, a[i], b[i]) : start[i])
        << "alpha " << alpha << " byte " << i;
  }
  ASSERT_TRUE(GuardKept(d) && GuardKept(e)) << "alpha " << alpha;
}

// Coverage at random, and in runs of transparent, opaque and mixed pixels as pictures have
// them; into a separate destination and in place.
void CheckAlphaOver(const pixel_stream::Kernels& k, const Inputs& in) {
  const std::size_t px = in.px;
  const Bytes& b = in.b;
  Bytes runs = in.s4;
  for (std::size_t i = 0; i < px; ++i)
    if ((i / 40) % 3 < 2) runs[4 * i + 3] = (i / 40) % 3 == 0 ? 0 : 255;
  for (const Bytes* pic : {&in.s4, static_cast<const Bytes*>(&runs)}) {
    const Bytes& p = *pic;
    Bytes d = Guarded(in.start), in_place = Guarded(b);
    k.alpha_over(d.data(), p.data(), b.data(), px);
    k.alpha_over(in_place.data(), p.data(), in_place.data(), px);
    for (std::size_t i = 0; i < 3 * px; ++i) {
      const uint8_t expected = TableBlend(p[i / 3 * 4 + 3], p[i / 3 * 4 + i % 3], b[i]);
      ASSERT_EQ(d[i], expected) << "byte " << i;
      ASSERT_EQ(in_place[i], expected) << "byte " << i;
    }
    ASSERT_TRUE(GuardKept(d) && GuardKept(in_place));
  }
}

// A wipe by rule bytes r at level, both ways, into d.
void CheckRuleWipe(const pixel_stream::Kernels& k, const Inputs& in, const Bytes& r, int level,
                   Bytes& d) {
  const std::size_t px = in.px;
  const Bytes &a = in.a, &b = in.b;
  for (bool reverse : {false, true}) {
    k.rule_wipe(d.data(), a.data(), b.data(), r.data(), px, level, reverse);
    for (std::size_t i = 0; i < 3 * px; ++i) {
      const int v = r[i / 3];
      const bool take_a = reverse ? v > level : v < level;
      ASSERT_EQ(d[i], take_a ? a[i] : b[i]) << "reverse " << reverse << " byte " << i;
    }
    ASSERT_TRUE(GuardKept(d)) << "reverse " << reverse;
  }
}

// A blend by rule bytes r at level, into d and in place.
void CheckRuleBlend(const pixel_stream::Kernels& k, const Inputs& in, const Bytes& r, int level,
                    Bytes& d) {
  const std::size_t px = in.px;
  const Bytes &a = in.a, &b = in.b;
  Bytes in_place = Guarded(b);
  k.rule_blend(d.data(), a.data(), b.data(), r.data(), px, level);
  k.rule_blend(in_place.data(), a.data(), in_place.data(), r.data(), px, level);
  for (std::size_t i = 0; i < 3 * px; ++i) {
    const int t = std::clamp(r[i / 3] + level, 0, 255);
    ASSERT_EQ(d[i], TableBlend(t, a[i], b[i])) << "byte " << i;
    ASSERT_EQ(in_place[i], d[i]) << "in place, byte " << i;
  }
  ASSERT_TRUE(GuardKept(d) && GuardKept(in_place));
}

// Rule bytes at random, and in runs of one value as rule pictures have them.
void CheckRules(const pixel_stream::Kernels& k, const Inputs& in) {
  Bytes d = Guarded(in.start);
  Bytes smooth(in.px);
  for (std::size_t i = 0; i < in.px; ++i) smooth[i] = static_cast<uint8_t>(i / 40 * 40);
  for (const Bytes* r : {&in.rule, static_cast<const Bytes*>(&smooth)}) {
    for (int level : {-300, -255, -100, -1, 0, 1, 37, 128, 254, 255, 256, 300}) {
      SCOPED_TRACE(testing::Message() << "level " << level);
      ASSERT_NO_FATAL_FAILURE(CheckRuleWipe(k, in, *r, level, d));
      ASSERT_NO_FATAL_FAILURE(CheckRuleBlend(k, in, *r, level, d));
    }
  }
}

TEST(PixelKernels, StreamKernelsMatchThePlainFormulas) {
  for (const auto* k : KernelSets()) {
    SCOPED_TRACE(k->name);
    uint32_t seed = 1;
    for (int w : Widths()) {
      SCOPED_TRACE(testing::Message() << "width " << w);
      const Inputs in = MakeInputs(w, seed);
      for (int alpha : {0, 1, 127, 128, 254, 255, 77}) {
        ASSERT_NO_FATAL_FAILURE(CheckWholeRunBlends(*k, in, alpha));
        ASSERT_NO_FATAL_FAILURE(CheckAlternateBlends(*k, in, alpha));
      }
      ASSERT_NO_FATAL_FAILURE(CheckAlphaOver(*k, in));
      ASSERT_NO_FATAL_FAILURE(CheckRules(*k, in));
    }
  }
}

TEST(PixelKernels, FourBytePixelsKeepTheirFourthByte) {
  // Source pixels (B, G, R, coverage): opaque, half, transparent.
  const Bytes src = {10, 20, 30, 255, 200, 100, 0, 128, 9, 9, 9, 0};
  Bytes d4 = {50, 60, 70, 1, 50, 60, 70, 2, 50, 60, 70, 3};
  AlphaBlendRow(d4.data(), src.data(), 3, 1);
  EXPECT_EQ(d4, (Bytes{10, 20, 30, 1, TableBlend(128, 200, 50), TableBlend(128, 100, 60),
                       TableBlend(128, 0, 70), 2, 50, 60, 70, 3}));

  Bytes halved = {0, 0, 0, 44, 0, 0, 0, 55};
  HalveRow(halved.data(), Bytes{255, 128, 1, 0, 7, 6, 5, 0}.data(), 2, 4, 4);
  EXPECT_EQ(halved, (Bytes{127, 64, 0, 44, 3, 3, 2, 55}));

  // Conversions: 4 to 4 copies whole pixels; 3 to 4 keeps the fourth byte; 4 to 3 drops it.
  const Bytes p4 = {1, 2, 3, 4, 5, 6, 7, 8}, p3 = {1, 2, 3, 5, 6, 7};
  Bytes out4(8, 0xEE), out3(6, 0);
  CopyRowConvert(out4.data(), p4.data(), 2, 4, 4);
  EXPECT_EQ(out4, p4);
  out4.assign(8, 0xEE);
  CopyRowConvert(out4.data(), p3.data(), 2, 4, 3);
  EXPECT_EQ(out4, (Bytes{1, 2, 3, 0xEE, 5, 6, 7, 0xEE}));
  CopyRowConvert(out3.data(), p4.data(), 2, 3, 4);
  EXPECT_EQ(out3, p3);
  out3.assign(6, 0);
  CopyRowConvert(out3.data(), p4.data(), 2, 3, 2);  // no such pair: nothing
  EXPECT_EQ(out3, Bytes(6, 0));
}

}  // namespace
