// The engine's text layouts: the list, the built-in "Default", glyph caches per layout and
// the window rectangle.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/txtlayout.h"

namespace {

// The engine's glyph probe: can the box font render a grey glyph of code?
bool BoxFontRendersGrey(void* /*context*/, TDIBBox& box, uint16_t code) {
  if (!box.BoxFont) return false;
  platform::GlyphBitmap glyph;
  return box.BoxFont->Realise().RenderGrey(code, glyph);
}

// The cache is given the font here, and SetFontCache and AttachFontCache hand the result on to
// layouts that share it.
std::shared_ptr<TFontCash> NewCache(const TFont& font, int capacity) {
  auto cache = std::make_shared<TFontCash>();
  cache->SetFont(font);
  cache->SetCapacity(capacity);
  return cache;
}

}  // namespace

// Must run before SetFontCache and FlushFontCache, which use BoxFont. The default layout is kept
// outside Layouts, so its index is -1 and FindLayout does not look at it.
void TDIBBox::BuildTextState() {
  BoxFont = MakeOwned<TFont>();
  DefaultLayout = MakeOwned<tagTXTLAYOUT>();
  DefaultLayout->Name = "Default";
  DefaultLayout->Visible = 1;
  CurrentLayout = DefaultLayout.get();
  CurrentLayoutIndex = -1;
  GlyphProbe = {BoxFontRendersGrey, nullptr};
}

// The list owns the layout; the pointer returned holds until ClearLayouts. Its rectangle is worked
// out from the initial values, so call UpdateLayoutRect again after changing the font, spacing,
// frame or size.
tagTXTLAYOUT* TDIBBox::NewTextLayout() {
  Owned<tagTXTLAYOUT> layout = MakeOwned<tagTXTLAYOUT>();
  layout->Index = static_cast<int16_t>(Layouts.size());
  // Taken before the move, which leaves layout empty.
  tagTXTLAYOUT* made = layout.get();
  Layouts.push_back(std::move(layout));
  UpdateLayoutRect(made);
  return made;
}

int TDIBBox::LayoutCount() const {
  return static_cast<int>(Layouts.size());
}

tagTXTLAYOUT* TDIBBox::GetLayout(int index) const {
  if (index < 0 || index >= LayoutCount()) return nullptr;
  return Layouts[static_cast<std::size_t>(index)].get();
}

// The first of several equal names wins.
tagTXTLAYOUT* TDIBBox::FindLayout(std::string_view name) const {
  for (const Owned<tagTXTLAYOUT>& layout : Layouts)
    if (layout->Name == name) return layout.get();
  return nullptr;
}

// A layout that is not in the list, such as the default one or null, is still made current, with
// index -1.
void TDIBBox::SelectLayout(tagTXTLAYOUT* layout) {
  CurrentLayout = layout;
  CurrentLayoutIndex = -1;
  for (int i = 0; i < LayoutCount(); ++i)
    if (Layouts[static_cast<std::size_t>(i)].get() == layout) CurrentLayoutIndex = i;
}

// An index of -1 means that the current layout is not one of the list's, so it stays selected.
void TDIBBox::ClearLayouts() {
  // The current layout must not outlive the list.
  if (CurrentLayoutIndex >= 0) {
    CurrentLayout = DefaultLayout.get();
    CurrentLayoutIndex = -1;
  }
  Layouts.clear();
}

// Makes a new cache and gives it to each layout whose font equals the box font; the others keep
// what they had. The old cache lives on for as long as some layout still holds it.
void TDIBBox::SetFontCache(int capacity) {
  BoxFontCache = NewCache(*BoxFont, capacity);
  for (const Owned<tagTXTLAYOUT>& layout : Layouts) {
    if (!layout->Font.SameAs(*BoxFont)) continue;
    layout->Cache = BoxFontCache;
    layout->OwnsCache = 0;
  }
}

// Looks for a cache of the same font, first the box's, then another layout's, and makes one only
// if neither is found. capacity therefore counts only for a new cache. OwnsCache tells the two
// cases apart.
void TDIBBox::AttachFontCache(tagTXTLAYOUT* layout, int capacity) {
  if (!layout) return;
  const TFont& font = layout->Font;
  std::shared_ptr<TFontCash> shared;
  if (BoxFontCache && BoxFontCache->Font.SameAs(font)) {
    shared = BoxFontCache;
  } else {
    for (const Owned<tagTXTLAYOUT>& other : Layouts)
      if (other.get() != layout && other->Cache && other->Cache->Font.SameAs(font)) {
        shared = other->Cache;
        break;
      }
  }
  if (shared) {
    layout->Cache = std::move(shared);
    layout->OwnsCache = 0;
  } else {
    layout->Cache = NewCache(font, capacity);
    layout->OwnsCache = 1;
  }
}

void TDIBBox::SetLayoutFontName(tagTXTLAYOUT* layout, std::string_view face) {
  if (!layout) return;
  layout->Font.Name = std::string(face);
  // Without this the cache would go on giving glyphs of the old face.
  if (layout->Cache) layout->Cache->SetFont(layout->Font);
}

void TDIBBox::FlushFontCache() {
  if (!BoxFontCache) return;
  // The face may have changed since the cache was made: its glyphs must come from the new one.
  if (!BoxFontCache->Font.SameAs(*BoxFont))
    BoxFontCache->SetFont(*BoxFont);
  else
    BoxFontCache->ClearSlots();
}

// Fills Descent and the pitches that DrawChar, ColumnX and LineY rely on, then the rectangle the
// text can cover, held to the screen.
void TDIBBox::UpdateLayoutRect(tagTXTLAYOUT* layout) {
  if (!layout) return;
  const platform::TextMetrics tm = layout->Font.Metrics();
  layout->Descent = tm.descent;
  layout->CharPitch = layout->LinePitch = tm.height;
  const int k = layout->Font.CharHeight();
  const int column_step = layout->CharSpacing + k;
  const int line_step = layout->LineSpacing + k;
  int left, top, right, bottom;
  if (layout->Frame) {
    left = std::min(ScreenWidth, layout->FrameX + layout->X);
    top = std::min(ScreenHeight, layout->FrameY + layout->Y);
    // With left 100, spacing 2, 20 columns and a character height of 24, right is 100 + 2 + 20 *
    // 26 = 622.
    right = left + layout->CharSpacing + layout->Columns * column_step;
    bottom = top + layout->LineSpacing + layout->Lines * line_step + layout->Descent + 4;
  } else {
    left = std::min(ScreenWidth, layout->X);
    top = std::min(ScreenHeight, layout->Y);
    right = layout->X + layout->Columns * column_step;
    bottom = layout->Y + layout->Lines * line_step + layout->Descent + 4;
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::clamp(right, 0, std::max(ScreenWidth, 0));
  bottom = std::clamp(bottom, 0, std::max(ScreenHeight, 0));
  // Makes room for ruby, which DrawRuby paints in the 11 rows above the pen. It comes after the
  // clamping, so top can go down to -12.
  if (layout->RubyFont) top -= 12;
  layout->Bounds = {left, top, right, bottom};
}
