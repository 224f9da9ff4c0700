// The pointer: hover by the pictures' coverage, clicks, the right-click cancel and slider
// drags. Every handler the menu runs may free the menu (Destroy); the Busy guard keeps it
// alive until the handler's caller returns, and a doomed menu fires nothing more.
#include <algorithm>
#include <cmath>

#include "graphics/menu/menuman.h"

bool TMenuMan::UpdateHover(int x, int y) {
  Busy busy(*this);
  if (!Accepting() || !Bank || Bank->Count() < 1) return false;
  HoverX = x;
  HoverY = y;
  LastName.clear();

  int candidate = -1;
  for (const auto& item : Items) {
    if (!item->Enabled || !item->Visible || item->Pressed) continue;
    const TDIBUnit* picture = item->Normal ? item->Normal : item->FocusImage;
    if (!picture) continue;
    int px = 0, py = 0;
    PicturePosition(*item, *picture, px, py);
    // Irregular buttons take the pointer only where their picture is opaque.
    if (x >= px && x - px < picture->Width && y >= py && y - py < picture->Height &&
        picture->IsOpaqueAt(x - px, y - py)) {
      candidate = item->Index;
      break;
    }
  }
  if (candidate == Focus) return false;

  // An item that is switched on keeps quiet both when it gains and when it loses the focus.
  const tagMENUITEM* left = ItemAt(Focus);
  const bool left_was_on = left && left->On;
  Focus = candidate;
  if (HoverHighlight) Draw();
  if (doomed_) return true;

  if (const tagMENUITEM* item = ItemAt(candidate)) {
    LastName = item->Name;
    if (!item->On) {
      FireValue(OnSound, menu::kSoundFocus);
      FireValue(OnFocus, candidate);
    }
  } else if (!left_was_on) {
    FireValue(OnSound, menu::kSoundUnfocus);
    FireValue(OnUnFocus, -1);
  }
  return true;
}

bool TMenuMan::MouseMove(void* /*sender*/, uint32_t /*shift*/, int x, int y) {
  Busy busy(*this);
  if (!Accepting()) return false;
  bool moved = false;
  if (tagMENUITEM* item = Dragged) {
    if (item->IsVertical()) {
      y = std::clamp(y, item->PixelMin, std::max(item->PixelMin, item->PixelMax));
      if (item->Ratio != 0) {
        item->Value = static_cast<int>(std::trunc((y - item->PixelMin) / item->Ratio));
        item->Dirty = 1;
        UpdateSliderKnob(item);
        moved = true;
      }
    } else {
      const int at =
          std::clamp(x - item->GrabX, item->PixelMin, std::max(item->PixelMin, item->PixelMax));
      if (item->Ratio != 0) {
        item->Value = static_cast<int>(std::trunc((at - item->PixelMin) / item->Ratio + 0.5));
        item->Dirty = 1;
        // The knob snaps to the value's place; every step of the drag is reported.
        PlaceKnob(item, true);
        moved = true;
      }
    }
    if (doomed_) return moved;
  }
  // The hover follows the knob's axis during a vertical drag.
  const bool hover = UpdateHover(x, y);
  return moved || hover;
}

bool TMenuMan::MouseDown(void* /*sender*/, int button, uint32_t /*shift*/, int x, int /*y*/) {
  Busy busy(*this);
  if (!Accepting()) return false;
  Dragged = nullptr;

  if (button == menu::kRightButton && RightCancel) {
    LastName = "CANCEL";
    FireValue(OnSound, menu::kSoundCancel);
    Focus = -1;
    FireValue(OnClick, menu::kRightCancel);
    return true;
  }
  if (button != menu::kLeftButton) return false;
  if (Items.empty()) {
    LastName = "all";
    Focus = -1;
    FireValue(OnClick, menu::kClickWithoutItems);
    return true;
  }
  tagMENUITEM* item = ItemAt(Focus);
  if (!item) return false;
  if (item->IsSlider()) {
    Dragged = item;
    item->GrabX = x - item->LastX;
    return true;
  }
  if (OnClick) {
    const int number = Focus;
    LastName = item->Name;
    if (item->Toggle) item->On = !item->On;
    if (ClickSound) FireValue(OnSound, menu::kSoundClick);
    FireValue(OnClick, number);
  }
  return true;
}

bool TMenuMan::MouseUp(void* /*sender*/, int /*button*/, uint32_t /*shift*/, int /*x*/, int /*y*/) {
  Dragged = nullptr;
  return false;
}
