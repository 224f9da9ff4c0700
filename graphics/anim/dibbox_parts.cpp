// Drawing, restoring and hit-testing the parts and groups of a part set. Parts are drawn
// straight from the set's library: 8-bit parts through their colour table (index 0
// transparent unless the part is flagged opaque), 32-bit parts blended by their coverage
// through the multiply table. A group's item 0 lies on top: groups are drawn from their last
// item to their first and hit-tested from the first.
#include <algorithm>

#include "graphics/anim/bal.h"
#include "graphics/engine/dibbox.h"

namespace {

// Surfaces parts can be drawn into and restored from: 24- or 32-bit with pixels.
bool HasColourPixels(const TDIBUnit* unit) {
  return unit && unit->Pixels && (unit->BytesPerPixel == 3 || unit->BytesPerPixel == 4);
}

bool Inside(const TDIBUnit& unit, int x, int y) {
  return x >= 0 && y >= 0 && x < unit.Width && y < unit.Height;
}

uint8_t* PixelOf(const TDIBUnit& unit, int x, int y) {
  return unit.RowAt(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(unit.BytesPerPixel);
}

// Start of picture row r (top-down) of an image stored bottom-up.
const uint8_t* SourceRow(const uint8_t* bits, const BitmapInfoHeader& info, int r) {
  // 8-bit rows are padded to a multiple of four bytes, so a width of 5 takes 8 bytes; 32-bit rows
  // need no padding. The last stored row is the top one: with a height of 10, r = 0 starts 9
  // strides in.
  const std::size_t stride = info.BitCount == 8
                                 ? (static_cast<std::size_t>(info.Width) + 3) & ~std::size_t{3}
                                 : static_cast<std::size_t>(info.Width) * 4;
  return bits + static_cast<std::size_t>(info.Height - 1 - r) * stride;
}

bool IsOpaque(const tagDBLENTRY& e) {
  // Both bits must be set; an entry with 0x10 alone keeps index 0 transparent.
  return (e.Flags & bal::kOpaqueFlags) == bal::kOpaqueFlags;
}

// The entry of a part the set holds and marks present, with (x, y) moved by the part's
// offset; null (and x, y untouched) otherwise.
const tagDBLENTRY* PresentPart(const TBal* set, int part, int& x, int& y) {
  if (!set) return nullptr;
  const tagDBLENTRY* e = set->Images.Entry(part);
  // Loading clears Present for an image that is not whole, so a part that passes here also has a
  // valid info header, colour table and rows.
  if (!e || e->Present == 0) return nullptr;
  x += e->X;
  y += e->Y;
  return e;
}

}  // namespace

void TDIBBox::DrawPart(TDIBUnit* dst, TBal* set, int part, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  const tagDBLENTRY* e = PresentPart(set, part, x, y);
  if (!e) return;
  const BitmapInfoHeader& info = *set->Images.InfoHeader(part);
  // x and y already include the entry's offset here, so the 32-bit path must not add it again.
  if (info.BitCount == 32) {
    DrawPart32(dst, &info, set->Images.Bits(part), x, y);
    return;
  }
  // The origin itself must lie on the surface: a part that starts left of it or above it is
  // skipped whole, and only the right and bottom edges are clipped.
  if (!HasColourPixels(dst) || !Inside(*dst, x, y)) return;
  // The sums are 64-bit so that a large x plus the width cannot overflow before the clip. At x =
  // 630, a width of 20 on a 640-wide surface gives right = 640, so 10 columns are drawn.
  const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + info.Width, dst->Width));
  const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + info.Height, dst->Height));
  if (dst == BackBuffer.get()) dst->AddDirtyRect(x, y, right - x + 1, bottom - y + 1);

  const uint8_t* table = set->Images.ColorTable(part);
  const uint8_t* bits = set->Images.Bits(part);
  const bool opaque = IsOpaque(*e);
  const auto step = static_cast<std::size_t>(dst->BytesPerPixel);
  for (int r = 0; r < bottom - y; ++r) {
    const uint8_t* src = SourceRow(bits, info, r);
    uint8_t* out = PixelOf(*dst, x, y + r);
    for (int c = 0; c < right - x; ++c, out += step) {
      const uint8_t index = src[c];
      if (index == 0 && !opaque) continue;
      // Table entries are four bytes long. The first three are copied in their stored order, and
      // the fourth byte of a 32-bit destination pixel is left as it was.
      const uint8_t* colour = table + std::size_t{index} * 4;
      out[0] = colour[0];
      out[1] = colour[1];
      out[2] = colour[2];
    }
  }
}

void TDIBBox::DrawPart32(TDIBUnit* dst, const BitmapInfoHeader* info, const uint8_t* bits, int x,
                         int y) {
  if (!dst) dst = BackBuffer.get();
  if (!info || !bits || info->BitCount != 32 || !HasColourPixels(dst) || !Inside(*dst, x, y))
    return;
  const int w = info->Width, h = info->Height;
  if (dst == BackBuffer.get()) dst->AddDirtyRect(x, y, w, h);
  // The corners are inclusive and not clipped to the surface: x = 10 with a width of 20 gives 10
  // to 29. The 8-bit path in DrawPart does not set this.
  PartRect = {x, y, x + w - 1, y + h - 1};

  const int rows = std::min(h, dst->Height - y);
  const int cols = std::min(w, dst->Width - x);
  const auto step = static_cast<std::size_t>(dst->BytesPerPixel);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* src = SourceRow(bits, *info, r);
    uint8_t* out = PixelOf(*dst, x, y + r);
    for (int c = 0; c < cols; ++c, src += 4, out += step) {
      const uint8_t a = src[3];
      if (a == 0) continue;
      // Full coverage copies the pixel and zero coverage leaves it alone, so the tables are needed
      // just for values from 1 to 254.
      if (a == 255) {
        out[0] = src[0];
        out[1] = src[1];
        out[2] = src[2];
        continue;
      }
      // The two weights add up to 255: a coverage of 64 takes row 64 for the part's colour and row
      // 191 for the colour already in the surface.
      const auto& over = MulTable[a];
      const auto& under = MulTable[255 - a];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(over[src[k]] + under[out[k]]);
    }
  }
}

void TDIBBox::RestorePart(TDIBUnit* dst, TDIBUnit* bg, TBal* set, int part, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  const tagDBLENTRY* e = PresentPart(set, part, x, y);
  if (!e) return;
  const BitmapInfoHeader& info = *set->Images.InfoHeader(part);
  // The area is marked before the tests below, so it becomes dirty even when nothing can be
  // copied. The null test is needed because dst and the back buffer compare equal when both are
  // null.
  if (dst && dst == BackBuffer.get()) dst->AddDirtyRect(x, y, info.Width + 1, info.Height + 1);
  if (!HasColourPixels(dst) || !Inside(*dst, x, y) || !HasColourPixels(bg) || !Inside(*bg, x, y))
    return;

  // The same x and y are used in both surfaces, so the copy is cut to the smaller one. At y = 460,
  // a 50-high part with surfaces of 480 and 470 rows restores 10 rows.
  const int rows = std::min({info.Height, dst->Height - y, bg->Height - y});
  const int cols = std::min({info.Width, dst->Width - x, bg->Width - x});
  // Drawing skipped the index 0 pixels of such a part, so restoring skips them too and leaves what
  // other drawing put there. Opaque and 32-bit parts restore their whole rectangle.
  const bool masked = info.BitCount == 8 && !IsOpaque(*e);
  const uint8_t* bits = set->Images.Bits(part);
  const auto out_step = static_cast<std::size_t>(dst->BytesPerPixel);
  const auto in_step = static_cast<std::size_t>(bg->BytesPerPixel);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* mask = masked ? SourceRow(bits, info, r) : nullptr;
    uint8_t* out = PixelOf(*dst, x, y + r);
    const uint8_t* in = PixelOf(*bg, x, y + r);
    for (int c = 0; c < cols; ++c, out += out_step, in += in_step) {
      if (mask && mask[c] == 0) continue;
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
}

void TDIBBox::DrawGroup(TDIBUnit* dst, TBal* set, int group, int x, int y) {
  const tagANMGROUP* g = set ? set->Tables.Group(group) : nullptr;
  if (!g) return;
  // A null dst is passed on and resolved in DrawPart. An item whose part has no image draws
  // nothing, and the remaining items still follow.
  for (auto it = g->Items.rbegin(); it != g->Items.rend(); ++it)
    DrawPart(dst, set, (*it)->Part, x + (*it)->X, y + (*it)->Y);
}

void TDIBBox::DrawGroupByName(TDIBUnit* dst, TBal* set, std::string_view name, int x, int y) {
  if (!set) return;
  const int group = set->GroupIndex(name);
  const TDIBUnit* target = dst ? dst : BackBuffer.get();
  // Drawing by name also requires the target to have a DC, which DrawGroup does not ask for.
  if (group < 0 || !target || !target->DC) return;
  DrawGroup(dst, set, group, x, y);
}

void TDIBBox::RestoreGroupByName(TDIBUnit* dst, TDIBUnit* bg, TBal* set, std::string_view name,
                                 int x, int y) {
  if (!set) return;
  const TDIBUnit* target = dst ? dst : BackBuffer.get();
  // An unknown name gives -1, for which Group answers null, so the test of g below covers it.
  const tagANMGROUP* g = set->Tables.Group(set->GroupIndex(name));
  if (!g || !target || !target->DC) return;
  for (auto it = g->Items.rbegin(); it != g->Items.rend(); ++it)
    RestorePart(dst, bg, set, (*it)->Part, x + (*it)->X, y + (*it)->Y);
}

bool TDIBBox::HitTestPart(TBal* set, int part, int x, int y, int px, int py) {
  if (!set) return false;
  const tagDBLENTRY* e = set->Images.Entry(part);
  if (!e || e->Present == 0) return false;
  const BitmapInfoHeader& info = *set->Images.InfoHeader(part);
  // The edges are 64-bit so that offsets and sizes cannot overflow. The right and bottom edges are
  // exclusive: left = 10 with a width of 5 hits 10 to 14. Transparent pixels inside the rectangle
  // count as hits.
  const int64_t left = int64_t{x} + e->X, top = int64_t{y} + e->Y;
  return left <= px && px < left + info.Width && top <= py && py < top + info.Height;
}

bool TDIBBox::HitTestGroup(TBal* set, int group, int x, int y, int px, int py) {
  const tagANMGROUP* g = set ? set->Tables.Group(group) : nullptr;
  if (!g) return false;
  return std::any_of(g->Items.begin(), g->Items.end(), [&](const auto& item) {
    return HitTestPart(set, item->Part, x + item->X, y + item->Y, px, py);
  });
}

int TDIBBox::PartAt(TBal* set, int group, int px, int py) {
  const tagANMGROUP* g = set ? set->Tables.Group(group) : nullptr;
  if (!g) return -1;
  // px and py are relative to the group's origin, as no position is added to the item offsets.
  // Going up from item 0 finds the topmost part first, and the answer is the item's position in
  // the group, not its part number.
  for (std::size_t i = 0; i < g->Items.size(); ++i) {
    const tagANMITEM& item = *g->Items[i];
    if (HitTestPart(set, item.Part, item.X, item.Y, px, py)) return static_cast<int>(i);
  }
  return -1;
}
