// The vector-friendly core of the row kernels: contiguous runs of 24-bit pixels, where every
// colour byte of a row is treated alike and a row is one byte stream. One set is written as
// plain loops (vectorised by the compiler for the base instruction set); another uses AVX2,
// a third AVX-512; the widest the processor has is taken at run time. All give the same
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixel_stream {

struct Kernels {
  const char* name;
  // d := MulDiv255(alpha, s) + MulDiv255(255 - alpha, b), for byte_count bytes.
  void (*blend_table)(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t byte_count,
                      int alpha);
  // d := (alpha s) >> 8 + ((255 - alpha) b) >> 8.
  void (*blend_packed)(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t byte_count,
                       int alpha);
  // The same for every other pixel: pixels 0, 2, 4 ... of the run (3 bytes each) are
  // blended, the others are not touched; byte_count ends with a blended pixel.
  void (*blend_table_alternate)(uint8_t* d, const uint8_t* s, const uint8_t* b,
                                std::size_t byte_count, int alpha);
  void (*blend_packed_alternate)(uint8_t* d, const uint8_t* s, const uint8_t* b,
                                 std::size_t byte_count, int alpha);
  // d (3 bytes a pixel) := 4-byte s over b (3 bytes a pixel) at s's fourth byte.
  void (*alpha_over)(uint8_t* d, const uint8_t* s, const uint8_t* b, std::size_t pixels);
  // d := a where rule < level (reverse: rule > level), else b; 3 bytes a pixel, one rule
  // byte a pixel; any level.
  void (*rule_wipe)(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                    std::size_t pixels, int level, bool reverse);
  // d := a over b at weight clamp(rule + level, 0, 255); any level.
  void (*rule_blend)(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* rule,
                     std::size_t pixels, int level);
};

// The plain loops.
const Kernels& Generic();
// The AVX2 set, or null when the processor (or the build's target) lacks it.
const Kernels* Avx2();
// The AVX-512 set (table-lookup blends at one weight, the AVX2 set's blocks for the rest; rows
// end in masked blocks), or null when the processor (AVX-512 BW, VL and VBMI) or build lacks
// it.
const Kernels* Avx512();
// The set in use: AVX-512, else AVX2 where available, else the plain loops.
const Kernels& Active();

}  // namespace pixel_stream
