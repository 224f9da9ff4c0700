// Drawing a menu into the back buffer: the base picture, each visible item in its state,
// then the owner's paint event. Items are drawn from the bank's pictures without copies.
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"

namespace {

// The picture an item shows in its state; null draws nothing.
TDIBUnit* StatePicture(const tagMENUITEM& item, bool hover_highlight) {
  if (!item.Enabled) return item.Disabled;
  if (item.Pressed) return item.Selected;
  if (hover_highlight && item.Focused) {
    TDIBUnit* picture = item.On ? item.Selected : item.FocusImage;
    return picture ? picture : item.Normal;
  }
  return item.Marked || item.On ? item.Selected : item.Normal;
}

const tagPARTSITEM* FindPart(const std::vector<std::unique_ptr<tagPARTSITEM>>& parts,
                             std::string_view name) {
  for (const auto& part : parts)
    if (part->Name == name) return part->Image ? part.get() : nullptr;
  return nullptr;
}

}  // namespace

void TMenuMan::DrawBase() {
  if (doomed_ || !Base) return;
  GetDIBBox().Blit(nullptr, Base, Base->HotX, Base->HotY);
}

void TMenuMan::DrawPart(std::string_view name) {
  if (doomed_) return;
  if (const tagPARTSITEM* part = FindPart(Parts, name))
    GetDIBBox().Blit(nullptr, part->Image, part->Image->HotX, part->Image->HotY);
}

void TMenuMan::DrawPartToBase(std::string_view name) {
  if (doomed_ || !Base) return;
  if (const tagPARTSITEM* part = FindPart(Parts, name))
    GetDIBBox().Blit(Base, part->Image, part->Image->HotX, part->Image->HotY);
}

void TMenuMan::Draw() {
  Busy busy(*this);
  if (doomed_ || !Visible || !Enabled) return;
  TDIBBox& box = GetDIBBox();

  if (Base) {
    if (Backdrop)
      box.BlitAlphaOver(nullptr, Backdrop, Base, Base->HotX, Base->HotY);
    else
      box.Blit(nullptr, Base, Base->HotX, Base->HotY);
  }

  for (std::size_t i = 0; i < Items.size(); ++i) {
    tagMENUITEM& item = *Items[i];
    if (!item.Visible) continue;
    item.Focused = static_cast<int>(i) == Focus;

    if (TDIBUnit* picture = StatePicture(item, HoverHighlight)) {
      int x = 0, y = 0;
      PicturePosition(item, *picture, x, y);
      // Only where the knob was is the base picture put back, not the whole menu.
      if (item.IsSlider() && Base) box.CopyMasked(nullptr, Base, picture, item.LastX, item.LastY);
      if (Backdrop && !Base)
        box.BlitAlphaOver(nullptr, Backdrop, picture, x, y);
      else
        box.Blit(nullptr, picture, x, y);
      item.LastX = x;
      item.LastY = y;
      item.Dirty = 0;
    }

    if (item.Focused && item.Overlay) {
      TDIBUnit* overlay = item.Overlay;
      if (Backdrop)
        box.BlitAlphaOver(nullptr, Backdrop, overlay, overlay->HotX, overlay->HotY);
      else
        box.Blit(nullptr, overlay, overlay->HotX, overlay->HotY);
      item.Dirty = 0;
    }
  }

  OnPaint.Fire(this);
}
