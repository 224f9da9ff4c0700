// The byte-stream kernels as plain loops, and the choice of the set in use.
#include <algorithm>
#include <cstring>

#include "graphics/compose/pixel_kernels.h"
#include "graphics/compose/pixel_stream_kernels.h"

namespace pixel_stream {
namespace {

void BlendTable(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n, int alpha) {
  const int inverse = 255 - alpha;
  for (std::size_t i = 0; i < n; ++i)
    d[i] = static_cast<uint8_t>(MulDiv255(alpha, s[i]) + MulDiv255(inverse, b[i]));
}

// Shifting divides by 256 and each product is truncated on its own, so equal inputs darken: s = b
// = 200 at alpha 128 gives 100 + 99 = 199. Even 255 at alpha 255 yields 254, so the sum always
// fits a byte.
void BlendPacked(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n, int alpha) {
  const int inverse = 255 - alpha;
  for (std::size_t i = 0; i < n; ++i)
    d[i] = static_cast<uint8_t>(((alpha * s[i]) >> 8) + ((inverse * b[i]) >> 8));
}

template <void (*Blend)(uint8_t*, const uint8_t*, const uint8_t*, std::size_t, int)>
void Alternate(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t n, int alpha) {
  // A step of 6 bytes skips one pixel; n = 9 blends the pixels at 0 and 6.
  for (std::size_t i = 0; i + 3 <= n; i += 6) Blend(d + i, s + i, b + i, 3, alpha);
}

void AlphaOver(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, d += 3, s += 4, b += 3) {
    const int a = s[3];
    for (int c = 0; c < 3; ++c)
      d[c] = static_cast<uint8_t>(MulDiv255(a, s[c]) + MulDiv255(255 - a, b[c]));
  }
}

void RuleWipe(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
              std::size_t pixels, int level, bool reverse) {
  for (std::size_t i = 0; i < pixels; ++i) {
    // Both tests are strict, so a rule byte equal to level takes b in either direction. Level 256
    // forward, or -1 reversed, takes a everywhere.
    const bool take_a = reverse ? rule[i] > level : rule[i] < level;
    std::memcpy(d + 3 * i, (take_a ? a : b) + 3 * i, 3);
  }
}

void RuleBlend(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
               std::size_t pixels, int level) {
  for (std::size_t i = 0; i < pixels; ++i) {
    // The sum is an int, so a negative level survives until the clamp: rule 100 at level -60
    // weighs 40.
    const int t = std::clamp(rule[i] + level, 0, 255);
    for (std::size_t c = 3 * i; c < 3 * i + 3; ++c)
      d[c] = static_cast<uint8_t>(MulDiv255(t, a[c]) + MulDiv255(255 - t, b[c]));
  }
}

// Filled by position: the order must follow the fields of Kernels, and swapping two blends of the
// same signature would still compile.
constexpr Kernels kGeneric = {
    "generic", BlendTable, BlendPacked, Alternate<BlendTable>, Alternate<BlendPacked>,
    AlphaOver, RuleWipe,   RuleBlend,
};

}  // namespace

const Kernels& Generic() {
  return kGeneric;
}

const Kernels& Active() {
  // Chosen once, on the first call; later calls return the same set.
  static const Kernels& chosen = Avx512() ? *Avx512() : Avx2() ? *Avx2() : Generic();
  return chosen;
}

}  // namespace pixel_stream
