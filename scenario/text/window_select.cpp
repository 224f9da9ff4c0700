// Opening, selecting and closing text windows by layout name (op 'L'), and the backing
// surface each window keeps of the screen under it.
#include <algorithm>
#include <cstring>

#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

TScnFlow TScnPlay::OpLayout(const TScnRecord& record) {
  // A layout without an image darkens the whole screen, so "Bg" is put back whole. This must come
  // before SelectWindow, which may change noWindowMode.
  if (noWindowMode) box.Blit(nullptr, bgSurface, 0, 0);
  SelectWindow(record.String(0));
  // The records that follow go to the record at curWindow, when there is one.
  currentWindow = nullptr;
  const tagSCNSTATE& s = scnState;
  if (s.windowCount > 0 && s.curWindow >= 0 && s.curWindow < s.windowCount &&
      s.curWindow < tagSCNSTATE::kWindows)
    currentWindow = &scnState.windows[s.curWindow];
  return TScnFlow::Continue;
}

// A leading '-' closes the layout named after it ("-abc" closes "abc"), an empty name opens layout
// 0, and another name opens that layout. When no layout is found, CloseWindow does nothing, while
// OpenWindow falls back to layout 0.
void TScnPlay::SelectWindow(std::string_view name) {
  ForgetVoice();
  if (!name.empty() && name.front() == '-') {
    CloseWindow(box.FindLayout(name.substr(1)));
    return;
  }
  if (name.empty()) {
    tagTXTLAYOUT* first = box.GetLayout(0);
    if (!first) return;
    OpenWindow(first);
    return;
  }
  OpenWindow(box.FindLayout(name));
}

// Returns the layout's "Win" surface, sized to Bounds: Left 20 and Right 620 give a width of 600.
// A surface of the right size is reused. The slot is held by reference, so replacing the surface
// updates the layout too; callers fill it with GrabRect.
TDIBUnit* TScnPlay::SizeWinSurface(tagTXTLAYOUT* layout) {
  TDIBUnit*& win = layout->PlayerUnits[1];
  const int width = layout->Bounds.Right - layout->Bounds.Left;
  const int height = layout->Bounds.Bottom - layout->Bounds.Top;
  if (win && (win->Width != width || win->Height != height)) {
    box.DeleteSurface(win);
    win = nullptr;
  }
  if (!win) win = box.NewSurface(width, height, "Win");
  return win;
}

// Prepares the layout and its record for a new page; the window image is drawn later, by
// ShowWindowForText. Whether the layout has a Frame decides noWindowMode, which later picks the
// way of drawing.
void TScnPlay::OpenWindow(tagTXTLAYOUT* layout) {
  speakerName.clear();
  if (!layout) layout = box.GetLayout(0);
  if (!layout) return;
  ForgetVoice();
  layout->Line = 0;
  layout->Column = 0;
  layout->Speaker.clear();
  layout->Visible = 1;
  if (layout->Frame) {
    noWindowMode = false;
    box.EraseSource = bgSurface;
  } else {
    noWindowMode = true;
  }
  box.SelectLayout(layout);
  currentLayout = layout;
  box.UpdateLayoutRect(layout);
  // The size is read from Bounds, so this follows UpdateLayoutRect.
  SizeWinSurface(layout);

  tagSCNSTATE& s = scnState;
  // An unusable count, such as 0, becomes one record at index 0, so the write below stays inside
  // the array.
  if (s.windowCount <= 0 || s.windowCount > tagSCNSTATE::kWindows) {
    s.curWindow = 0;
    s.windowCount = 1;
  } else if (s.curWindow < 0 || s.curWindow >= s.windowCount) {
    s.curWindow = 0;  // a damaged index from a save
  }
  tagWINDOWREC& rec = s.windows[s.curWindow];
  // The record at curWindow is reused, not appended to: its kept text, speaker and face are
  // dropped.
  std::memset(&rec, 0, sizeof rec);
  rec.layoutId = layout->Index;
  rec.writePos = 0;
  currentWindow = &rec;
}

void TScnPlay::CloseWindow(tagTXTLAYOUT* layout) {
  if (!layout) return;
  if (layout->Frame) RestoreFromBg(layout->Frame, layout->FrameX, layout->FrameY);
  layout->Visible = 0;
  const int count = std::min(scnState.windowCount, int{tagSCNSTATE::kWindows});
  for (int i = 0; i < count; ++i) {
    if (scnState.windows[i].layoutId == layout->Index) {
      // Removal shifts the later records down and lowers the count, so i and count no longer hold;
      // the loop must end here.
      RemoveWindowRecord(i);
      return;
    }
  }
}

// Unlike CloseWindow, this touches the screen and Visible only when a record names the layout, so
// calling it with no sub window open changes nothing.
void TScnPlay::CloseSubWindow() {
  tagTXTLAYOUT* sub = box.FindLayout(platform::texts::LayoutSub());
  if (!sub) return;
  const int count = std::min(scnState.windowCount, int{tagSCNSTATE::kWindows});
  for (int i = 0; i < count; ++i) {
    if (scnState.windows[i].layoutId != sub->Index) continue;
    RemoveWindowRecord(i);
    if (sub->Frame) RestoreFromBg(sub->Frame, sub->FrameX, sub->FrameY);
    sub->Visible = 0;
    return;
  }
}

std::string TScnPlay::GetWindowLayoutName() const {
  return currentLayout ? currentLayout->Name : std::string();
}
