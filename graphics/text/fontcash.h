// TFontCash: the anti-aliased glyphs of one font, kept ready for blending, so that text typed
// and redrawn every frame is not rasterised again and again.
//
// A glyph is rendered once as grey levels 0..64, mapped to cell levels (5..63, with 1 for
// the one-pixel edge ring around the ink) and kept in one of Capacity nodes. Lookups index a
// table by the character code; a miss reuses the least recently used node. Fonts below 24
// pixels are rendered at twice the height and averaged 2x2, which keeps small text smooth.
//
// A glyph cell is a byte matrix of box_width columns and box_height rows (the metrics
// returned with it), rows top-down, each (box_width + 3) & ~3 bytes:
//   0 empty, 1 edge (an empty pixel next to ink, drawn only with the edge on),
//   5..63 coverage (alpha 4 x level).
//
// Split over fontcash_nodes.cpp (fonts, the node pool, lookups) and fontcash_render.cpp
// (rendering a glyph into a cell).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/text/font.h"
#include "platform/font_service.h"

// A node of the cache: one glyph cell and its place in the recency list.
struct tagGLYPHNODE {
  int Index = 0;                   // position in TFontCash::Nodes
  uint16_t Code = 0;               // the code whose glyph the cell holds, 0 for none yet
  uint8_t* Cell = nullptr;         // the node's own cell in the pool
  tagGLYPHNODE* Prev = nullptr;    // towards the most recent end, null at the head
  tagGLYPHNODE* Next = nullptr;    // towards the least recent end, null at the tail
  platform::GlyphMetrics Metrics;  // of the cell held
};

class TFontCash {
 public:
  static constexpr int kSlotCount = 32768;
  static constexpr int kDefaultCapacity = 100;
  static constexpr int kMinCapacity = 2;        // a miss takes the tail and needs a new tail
  static constexpr int kSupersampleBelow = 24;  // text heights rendered at twice the size

  std::string Face;   // face name of the cached font
  int BoxHeight = 0;  // the font's text height; a cell has BoxHeight + 2 rows
  int BoxWidth = 0;   // the text height too; a cell row is (BoxWidth + 5) & ~3 bytes
  std::vector<tagGLYPHNODE> Nodes;
  std::vector<uint8_t> CellPool;  // Capacity cells, node i owns cell i
  int Capacity = kDefaultCapacity;
  int Supersample = 0;               // 2 when glyphs come from LargeFont, halved
  TFont Font;                        // a copy of the cached font
  std::unique_ptr<TFont> LargeFont;  // twice the height; made for the first small font
  platform::TextMetrics Metrics;     // of the font used last
  // Node of each slot, null when the code is not cached: a single byte's slot is the byte, a
  // double-byte code's is code - 0x8000.
  std::vector<tagGLYPHNODE*> Slots;
  tagGLYPHNODE* MruHead = nullptr;
  tagGLYPHNODE* LruTail = nullptr;
  std::array<uint8_t, 65> LevelMap{};  // grey level 0..64 -> cell level
  int CellWidth = 0;                   // both BoxHeight + 2
  int CellHeight = 0;

  TFontCash();
  ~TFontCash();
  TFontCash(const TFontCash&) = delete;
  TFontCash& operator=(const TFontCash&) = delete;

  // Caches this font: every glyph is dropped and the pool rebuilt for its size.
  void SetFont(const TFont& font);
  // n > 0: Capacity := n (at least kMinCapacity) and rebuild; else nothing.
  void SetCapacity(int n);
  // Makes the nodes and zeroed cells for Capacity glyphs of the current size.
  void Rebuild();
  // Forgets every binding, so that every code is rendered again at its next use.
  void ClearSlots();

  // The cell of code's glyph, rendered when it is not cached; out receives its metrics.
  // A code that no character can have (0x100 .. 0x813F) and one the font cannot render give
  // an empty glyph (box 0 x 0).
  std::span<const uint8_t> GetGlyph(uint16_t code, platform::GlyphMetrics* out);
  // Clears cell and renders code into it, clipped to the cell's size and to the buffer.
  // False when the font cannot render the code: the cell stays blank and out is zeroed.
  bool RenderGlyph(uint16_t code, platform::GlyphMetrics* out, std::span<uint8_t> cell);

  // Bytes a cell row and a whole cell of the pool.
  int CellStride() const { return (BoxWidth + 5) & ~3; }
  std::size_t CellBytes() const;
  // The slot of code, none for 0x100 .. 0x813F, which would meet single bytes' slots.
  static std::optional<int> SlotOf(uint16_t code);

 private:
  void MakeMostRecent(tagGLYPHNODE* node);
  void RenderFullSize(const platform::GlyphBitmap& raw, platform::GlyphMetrics* out,
                      std::span<uint8_t> cell);
  void RenderHalfSize(const platform::GlyphBitmap& raw, platform::GlyphMetrics* out,
                      std::span<uint8_t> cell);

  platform::GlyphBitmap raw_;    // the rasteriser's glyph; its buffer only grows
  std::vector<uint8_t> spread_;  // the small path's double-size rows
};
