// Row kernels of the compositing operations. Each takes plain addresses and steps, so that
// one kernel serves 3- and 4-byte units; pixel bytes are B, G, R (and coverage). Colour
// kernels touch only the first three bytes of a pixel.
//
// The blends give exactly the engine's weight products: MulDiv255(a, v) is the entry
// [a][v] of TDIBBox::MulTable, and "table blend of s over b at weight a" is
// MulDiv255(a, s) + MulDiv255(255 - a, b), which never exceeds 255. Where the pixels are
// contiguous 24-bit ones the kernels hand whole rows to vector code (pixel_stream_avx512.cpp
// or pixel_stream_avx2.cpp when the processor has it, else loops the compiler vectorises,
// pixel_stream_generic.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// (a x v + 127) / 255: the engine's weight table, for a and v in 0..255.
constexpr int MulDiv255(int a, int v) {
  return (a * v + 127) / 255;
}

// Copies byte_count bytes.
void CopyRowBytes(uint8_t* dst, const uint8_t* src, int byte_count);

// count pixels between units of 3 or 4 bytes a pixel: 3 colour bytes, except 4 to 4, which
// copies whole pixels; a 4-byte destination fed from a 3-byte source keeps its fourth byte.
void CopyRowConvert(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp);

// Table form of the constant-alpha blend: each colour byte := MulDiv255(alpha, s) +
// MulDiv255(255 - alpha, b). Steps are bytes from one pixel to the next (doubled for the
// dithered blend).
void BlendRowLut(int alpha, const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step,
                 int dst_step, int bg_step, int count);

// Packed-byte form: each colour byte := (alpha x s) >> 8 plus ((255 - alpha) x b) >> 8, at
// most 254, so full alpha gives s - 1 for s > 0.
void BlendRowMmx(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step, int dst_step,
                 int bg_step, int alpha, int count);

// Constant alpha over a source with coverage in its fourth byte c: where c = 0 or
// MulDiv255(alpha, c) = 0 the destination pixel takes the backdrop's colour, else the table
// blend of the source over the backdrop at weight alpha (coverage decides where, not how much).
void BlendRowCoverage(int alpha, const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step,
                      int dst_step, int bg_step, int count);

// Per-pixel alpha of a 4-byte source over the destination: a := the source's fourth byte;
// a = 0 leaves the pixel alone; else each colour byte := table blend of s over d at weight a.
// The destination steps 3 + dst_extra bytes.
void AlphaBlendRow(uint8_t* dst, const uint8_t* src, int count, int dst_extra);

// The same with a separate backdrop: dst := src over bg (bg where a = 0).
void AlphaOverRow(uint8_t* dst, const uint8_t* bg, const uint8_t* src, int count, int dst_bpp,
                  int bg_bpp);

// Each colour byte := byte >> 1; a 4-byte destination keeps its fourth byte.
void HalveRow(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp);

// Rule-picture rows: rule holds one byte a pixel. The wipe takes a where rule < level (or,
// reversed, rule > level), else b; the blend takes a over b at weight
// clamp(rule + level, 0, 255). a, b and dst step by their own bytes a pixel.
void RuleWipeRow(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* rule, int count,
                 int dst_bpp, int a_bpp, int b_bpp, int level, bool reverse);
void RuleBlendRow(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* rule, int count,
                  int dst_bpp, int a_bpp, int b_bpp, int level);

// Each colour byte := 255 - byte.
void NegateRow(uint8_t* row, int count, int bpp);

// The three colour bytes of count pixels between units of 3 or 4 bytes a pixel (a 4-byte
// destination keeps its fourth byte).
void CopyRowColour(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp);
