// The glyph cache's fonts, node pool and lookups.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/text/fontcash.h"

namespace {

constexpr uint16_t kFirstDoubleByteCode = 0x8140;

}  // namespace

TFontCash::TFontCash() : Slots(kSlotCount, nullptr) {
  // Levels are lifted (gamma 0.6) so that thin strokes keep their weight; levels that would
  // land at 3 or below count as empty, and full coverage is 63, the top of the cell levels.
  for (int i = 1; i <= 64; ++i) {
    const int v = static_cast<int>(std::trunc(std::pow(i / 64.0, 0.6) * 64 + 0.5));
    LevelMap[i] = static_cast<uint8_t>(v <= 3 ? 0 : v);
  }
  LevelMap[0] = 0;
  LevelMap[64] = 63;
}

TFontCash::~TFontCash() = default;

std::size_t TFontCash::CellBytes() const {
  return static_cast<std::size_t>(BoxHeight + 2) * static_cast<std::size_t>(CellStride());
}

std::optional<int> TFontCash::SlotOf(uint16_t code) {
  if (code <= 0xFF) return code;
  if (code >= kFirstDoubleByteCode) return code - 0x8000;
  return std::nullopt;
}

void TFontCash::SetFont(const TFont& font) {
  ClearSlots();
  Font = font;
  Metrics = Font.Metrics();
  Face = Font.Name;
  BoxHeight = BoxWidth = Metrics.height;
  Supersample = 0;
  if (Metrics.height < kSupersampleBelow) {
    if (!LargeFont) LargeFont = std::make_unique<TFont>();
    *LargeFont = font;
    LargeFont->Height = font.Height * 2;
    LargeFont->Realise();
    Supersample = 2;
  }
  Rebuild();
}

void TFontCash::SetCapacity(int n) {
  if (n <= 0) return;
  Capacity = std::max(n, kMinCapacity);
  Rebuild();
}

void TFontCash::Rebuild() {
  Capacity = std::max(Capacity, kMinCapacity);
  const std::size_t cell_bytes = CellBytes();
  const auto count = static_cast<std::size_t>(Capacity);
  CellPool.assign(count * cell_bytes, 0);
  Nodes.assign(count, tagGLYPHNODE{});
  for (std::size_t i = 0; i < count; ++i) {
    tagGLYPHNODE& node = Nodes[i];
    node.Index = static_cast<int>(i);
    node.Cell = CellPool.data() + i * cell_bytes;
    node.Prev = i > 0 ? &Nodes[i - 1] : nullptr;
    node.Next = i + 1 < count ? &Nodes[i + 1] : nullptr;
  }
  MruHead = &Nodes.front();
  LruTail = &Nodes.back();
  ClearSlots();
  CellWidth = CellHeight = BoxHeight + 2;
}

void TFontCash::ClearSlots() {
  std::fill(Slots.begin(), Slots.end(), nullptr);
}

void TFontCash::MakeMostRecent(tagGLYPHNODE* node) {
  if (node == MruHead) return;
  node->Prev->Next = node->Next;
  if (node->Next)
    node->Next->Prev = node->Prev;
  else
    LruTail = node->Prev;
  node->Prev = nullptr;
  node->Next = MruHead;
  MruHead->Prev = node;
  MruHead = node;
}

std::span<const uint8_t> TFontCash::GetGlyph(uint16_t code, platform::GlyphMetrics* out) {
  const std::optional<int> slot = SlotOf(code);
  if (!slot || Nodes.empty()) {
    *out = {};
    return {};
  }
  tagGLYPHNODE* node = Slots[static_cast<std::size_t>(*slot)];
  if (node == nullptr) {
    node = LruTail;
    // The evicted code is rendered again at its next use. Its slot is cleared only while it
    // still names this node: after ClearSlots the code may be bound to another node by now.
    if (const std::optional<int> old = SlotOf(node->Code);
        old && Slots[static_cast<std::size_t>(*old)] == node)
      Slots[static_cast<std::size_t>(*old)] = nullptr;
    // A glyph the font cannot render is kept as a blank cell, so that the code is not
    // asked again and again and never shows the evicted glyph.
    RenderGlyph(code, &node->Metrics, {node->Cell, CellBytes()});
    node->Code = code;
    Slots[static_cast<std::size_t>(*slot)] = node;
  }
  MakeMostRecent(node);
  *out = node->Metrics;
  return {node->Cell, CellBytes()};
}
