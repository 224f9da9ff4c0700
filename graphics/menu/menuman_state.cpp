// A menu's switches, the states of its items and parts, and its sliders.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/menu/menuman.h"

// Reads and writes the state of a menu, its items, parts and sliders. Item access goes through
// ItemAt, which turns an index outside the list into null; the getters then answer false, null, 0
// or an empty name. The slider setters clamp their input and pass it on through ComputeSliderRange
// or UpdateSliderKnob to PlaceKnob, which turns the value into a pixel offset, marks the item
// Dirty and fires OnChange. PicturePosition later adds that offset to PixelMin to find where a
// picture goes.
tagMENUITEM* TMenuMan::ItemAt(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return Items[static_cast<std::size_t>(index)].get();
}

// Drops the event once doomed_ is set. PlaceKnob passes the item's index as value, so a handler
// has to fetch the slider's value itself.
void TMenuMan::FireValue(const TMenuValueEvent& event, int value) {
  if (!doomed_) event.Fire(nullptr, value);
}

// Only the slider's own axis follows the knob; the other keeps the picture's hot spot. A vertical
// item with PixelMin 40 and Knob 25 gives y = 65.
void TMenuMan::PicturePosition(const tagMENUITEM& item, const TDIBUnit& picture, int& x,
                               int& y) const {
  x = picture.HotX;
  y = picture.HotY;
  if (item.IsVertical()) y = item.PixelMin + item.Knob;
  if (item.IsHorizontal()) x = item.PixelMin + item.Knob;
}

// A drag must not outlive the menu's readiness for input.
void TMenuMan::SetVisible(bool visible) {
  Visible = visible;
  if (!visible) Dragged = nullptr;
}

void TMenuMan::SetEnabled(bool enabled) {
  Enabled = enabled;
  if (!enabled) Dragged = nullptr;
}

// Focus and drag are dropped on unlocking as well as on locking, so neither carries over the
// change.
void TMenuMan::SetLocked(bool locked) {
  Locked = locked;
  Focus = -1;
  Dragged = nullptr;
}

// The first of several equal names wins. The -1 for an unknown name is an index that ItemAt
// rejects, so it can be passed straight on, as SetItemPressedByName does.
int TMenuMan::FindItem(std::string_view name) const {
  for (const auto& item : Items)
    if (item->Name == name) return item->Index;
  return -1;
}

std::string TMenuMan::GetItemName(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->Name : std::string();
}

void TMenuMan::SetItemEnabled(int index, bool enabled) {
  tagMENUITEM* item = ItemAt(index);
  // An unchanged state returns here, before Dirty is set.
  if (!item || item->Enabled == enabled) return;
  item->Enabled = enabled;
  item->Dirty = 1;
}

bool TMenuMan::GetItemEnabled(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item && item->Enabled;
}

void TMenuMan::SetItemOn(int index, bool on) {
  tagMENUITEM* item = ItemAt(index);
  if (!item || item->On == on) return;
  item->On = on;
  item->Dirty = 1;
}

bool TMenuMan::GetItemOn(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item && item->On;
}

// On is cleared whichever way toggle goes, so the item starts from off.
void TMenuMan::SetItemToggle(int index, bool toggle) {
  tagMENUITEM* item = ItemAt(index);
  if (!item) return;
  item->Toggle = toggle;
  item->On = 0;
}

// All marks are cleared before one is set, so at most one item stays marked. A false value or an
// index out of range leaves none marked.
void TMenuMan::CheckRadioItem(int index, bool value) {
  for (const auto& item : Items) {
    item->Marked = 0;
    item->Focused = 0;
  }
  if (tagMENUITEM* item = ItemAt(index)) item->Marked = value;
}

void TMenuMan::SetItemPressed(int index, bool pressed) {
  if (tagMENUITEM* item = ItemAt(index)) item->Pressed = pressed;
}

void TMenuMan::SetItemPressedByName(std::string_view name, bool pressed) {
  SetItemPressed(FindItem(name), pressed);
}

bool TMenuMan::IsItemDirty(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item && item->Dirty;
}

TDIBUnit* TMenuMan::GetItemNormalImage(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->Normal : nullptr;
}

TDIBUnit* TMenuMan::GetItemFocusImage(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->FocusImage : nullptr;
}

TDIBUnit* TMenuMan::GetItemSelectedImage(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->Selected : nullptr;
}

TDIBUnit* TMenuMan::GetPartImage(int index) const {
  if (index < 0 || index >= static_cast<int>(Parts.size())) return nullptr;
  return Parts[static_cast<std::size_t>(index)]->Image;
}

void TMenuMan::SetSliderMin(int index, int value) {
  // Held until return, so it is still in place while PlaceKnob fires OnChange.
  Busy busy(*this);
  tagMENUITEM* item = ItemAt(index);
  if (!item) return;
  // Min never passes the current Max: with Max 100, a value of 150 gives 100. To move a range from
  // 0..100 up to 200..300, set the maximum first.
  const int min = std::min(value, item->Max);
  if (min != item->Min) item->Dirty = 1;
  item->Min = min;
  ComputeSliderRange(item);
}

void TMenuMan::SetSliderMax(int index, int value) {
  Busy busy(*this);
  tagMENUITEM* item = ItemAt(index);
  if (!item) return;
  // The mirror of SetSliderMin: to move a range below its present minimum, set the minimum first.
  const int max = std::max(value, item->Min);
  if (max != item->Max) item->Dirty = 1;
  item->Max = max;
  ComputeSliderRange(item);
}

void TMenuMan::SetSliderValue(int index, int value) {
  Busy busy(*this);
  tagMENUITEM* item = ItemAt(index);
  if (!item) return;
  const int clamped = std::max(item->Min, std::min(value, item->Max));
  if (clamped != item->Value) item->Dirty = 1;
  item->Value = clamped;
  UpdateSliderKnob(item);
}

int TMenuMan::GetSliderMax(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->Max : 0;
}

int TMenuMan::GetSliderValue(int index) const {
  const tagMENUITEM* item = ItemAt(index);
  return item ? item->Value : 0;
}

void TMenuMan::ComputeSliderRange(tagMENUITEM* item) {
  if (!item) return;
  Busy busy(*this);
  // The bank places the knob's pictures at the two ends of its travel.
  int lo = 2000;
  // Starting with lo above hi lets the test after the loop tell that no picture counted. Pictures
  // at HotX 40 and 140 give a travel of 100 pixels; a single picture gives none, and PlaceKnob
  // then returns early.
  int hi = -2000;
  for (const TDIBUnit* picture : {item->Selected, item->Normal, item->FocusImage}) {
    if (!picture) continue;
    int v = 0;
    if (item->IsVertical())
      v = picture->HotY;
    else if (item->IsHorizontal())
      v = picture->HotX;
    else
      continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Without such a picture (or on an item that is no slider) there is no travel.
  if (lo > hi) lo = hi = 0;
  item->PixelMin = lo;
  item->PixelMax = hi;
  UpdateSliderKnob(item);
}

void TMenuMan::UpdateSliderKnob(tagMENUITEM* item) {
  PlaceKnob(item, false);
}

void TMenuMan::PlaceKnob(tagMENUITEM* item, bool always_report) {
  if (!item) return;
  Busy busy(*this);
  // Taken in 64 bits, as the difference of two ints can overflow an int.
  const int64_t pixels = int64_t{item->PixelMax} - item->PixelMin;
  const int64_t span = int64_t{item->Max} - item->Min;
  // Without travel or range there is no ratio and the division by span must not run; Ratio and
  // Knob keep their old values.
  if (pixels == 0 || span == 0) return;
  item->Ratio = static_cast<double>(pixels) / static_cast<double>(span);
  // Adding 0.5 before truncating rounds values from zero up to the nearest pixel: 100 pixels over
  // a span of 30 put value 5 at 16.67, so Knob becomes 17.
  const int knob = static_cast<int>(std::trunc(item->Value * item->Ratio + 0.5));
  // Neighbouring values can share a pixel, and then nothing is reported unless the caller asks for
  // it.
  if (knob == item->Knob && !always_report) return;
  item->Knob = knob;
  item->Dirty = 1;
  // Fired last, so that a handler sees the new Knob and Dirty.
  FireValue(OnChange, item->Index);
}
