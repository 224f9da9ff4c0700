// Window records of the state block: appending one, keeping a record in its page, taking the
// current one, removing one, and the layout a record names.
#include <algorithm>
#include <cstring>

#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

tagWINDOWREC* TScnPlay::NewWindowRecord(tagTXTLAYOUT* layout) {
  tagSCNSTATE& s = scnState;
  if (s.windowCount < 0 || s.windowCount >= tagSCNSTATE::kWindows) return nullptr;
  if (!layout) layout = box.GetLayout(0);
  tagWINDOWREC& rec = s.windows[s.windowCount];
  std::memset(&rec, 0, sizeof rec);
  rec.layoutId = layout ? layout->Index : int16_t{-1};
  rec.index = static_cast<int16_t>(s.windowCount);
  rec.writePos = 0;
  ++s.windowCount;
  return &rec;
}

void TScnPlay::KeepInPage(tagWINDOWREC& window, const TScnRecord& record) {
  // The page keeps whole records only: one that does not fit the field is not kept.
  const uint32_t length = record.Length();
  if (window.writePos <= tagWINDOWREC::kTextSize &&
      length <= tagWINDOWREC::kTextSize - window.writePos) {
    std::copy_n(record.Bytes.begin(), length, window.text + window.writePos);
    window.writePos += length;
    ++window.textCount;
  }
}

tagWINDOWREC* TScnPlay::TakeWindowRecord() {
  if (currentWindow) return currentWindow;
  const tagSCNSTATE& s = scnState;
  // The counts may come from a save file: a record is taken only from the array.
  if (s.windowCount > 0) {
    if (s.curWindow >= 0 && s.curWindow < s.windowCount && s.curWindow < tagSCNSTATE::kWindows)
      currentWindow = &scnState.windows[s.curWindow];
  } else {
    currentWindow = NewWindowRecord(nullptr);
  }
  return currentWindow;
}

void TScnPlay::UnmarkWindowsShown(bool forget_faces) {
  // The count may come from a save file: only records of the array are touched.
  const int count = std::clamp(scnState.windowCount, 0, tagSCNSTATE::kWindows);
  for (int i = 0; i < count; ++i) {
    scnState.windows[i].flags &= ~tagWINDOWREC::kShownForPage;
    if (forget_faces) scnState.windows[i].faceName[0] = '\0';
  }
}

void TScnPlay::RemoveWindowRecord(int index) {
  tagSCNSTATE& s = scnState;
  const int count = std::min(s.windowCount, int{tagSCNSTATE::kWindows});
  if (index < 0 || index >= count) return;
  tagWINDOWREC* removed = &s.windows[index];
  // The current record is a place in the array: it follows its record as the rest moves.
  if (currentWindow == removed)
    currentWindow = nullptr;
  else if (currentWindow > removed && currentWindow < s.windows + count)
    --currentWindow;
  std::copy(s.windows + index + 1, s.windows + count, s.windows + index);
  std::memset(&s.windows[count - 1], 0, sizeof(tagWINDOWREC));
  s.windowCount = count - 1;
  if (s.curWindow > index) --s.curWindow;
}

tagTXTLAYOUT* TScnPlay::LayoutOf(const tagWINDOWREC* record) const {
  return record ? box.GetLayout(record->layoutId) : nullptr;
}
