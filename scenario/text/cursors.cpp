// The click and page cursors (part animations of the "CURSOR" set) and the "NAMES" bank of
// name plates.
#include <algorithm>
#include <memory>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr const char* kCursorSet = "CURSOR";
constexpr const char* kCursorEntry = "DATA\\Cursor.bal";
constexpr const char* kNamePlates = "NAMES";

// An existing cursor is hidden; else one is made, hidden, on the animation of that name.
void MakeCursor(TBal* set, std::unique_ptr<SOANM>& cursor, int32_t& anim_index,
                std::string_view anim, std::string_view name) {
  if (cursor) {
    cursor->FrameIndex = -1;
    return;
  }
  const int index = set->AnimIndex(anim);
  if (index < 0) return;
  anim_index = index;
  cursor = std::make_unique<SOANM>();
  cursor->SetBal(set);
  cursor->SetName(name);
  cursor->Anim = index;
  cursor->FrameIndex = -1;
}

}  // namespace

void TScnPlay::LoadCursors() {
  if (!cursorSet) {
    cursorSet = box.FindBAL(kCursorSet);
    if (!cursorSet && graphicsArchive && graphicsArchive->IndexOf(kCursorEntry) >= 0) {
      box.LoadBAL(graphicsArchive->Handle, kCursorSet);
      // The set's reader closes the entry unless its magic was wrong; closing twice is harmless.
      graphicsArchive->Close();
      cursorSet = box.FindBAL(kCursorSet);
    }
  }
  if (!namePlates) namePlates = box.FindMBF(kNamePlates);
  clickCursorAnim = -1;
  pageCursorAnim = -1;
  if (!cursorSet) return;
  MakeCursor(cursorSet, clickCursor, clickCursorAnim, platform::texts::ClickCursorAnim(),
             platform::texts::ClickCursorAnim());
  MakeCursor(cursorSet, pageCursor, pageCursorAnim, platform::texts::PageCursorAnim(),
             platform::texts::PageCursorName());
  clickCursorShown = false;
  pageCursorShown = false;
}

TMBF* TScnPlay::NamePlateBank() {
  // The bank may have been freed since it was found (banks of the script are).
  if (namePlates && std::none_of(box.Banks.begin(), box.Banks.end(),
                                 [&](const auto& bank) { return bank.get() == namePlates; }))
    namePlates = nullptr;
  return namePlates;
}

bool TScnPlay::ClickCursorHidden() const {
  return !clickCursor || !clickCursorShown || clickCursor->FrameIndex < 0;
}

bool TScnPlay::PageCursorHidden() const {
  return !pageCursor || !pageCursorShown || pageCursor->FrameIndex < 0;
}

void TScnPlay::HideClickCursor() {
  if (!clickCursor) return;
  box.EraseAnim(clickCursor.get());
  clickCursor->FrameIndex = -1;
  clickCursorShown = false;
}

void TScnPlay::HidePageCursor() {
  if (!pageCursor) return;
  box.EraseAnim(pageCursor.get());
  pageCursor->FrameIndex = -1;
  pageCursorShown = false;
}
