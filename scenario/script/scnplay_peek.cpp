// Looking ahead in the script without running it.
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

// Looks ahead from pc through a copy of it, so pc stays put; the window search stops at the first
// text or layout record and answers -1 when neither follows.
uint8_t TScnPlay::PeekOp() const {
  return Script().PeekOp(pc);
}

int TScnPlay::NextWindowLayoutId() const {
  const TScnRecordReader script = Script();
  TScnRecord record;
  uint32_t pos = pc;
  while (script.Next(pos, record)) {
    if (record.Op() == opText) return scnState.curWindow;
    if (record.Op() == opLayout) {
      const tagTXTLAYOUT* layout = box.FindLayout(record.String(0));
      return layout ? layout->Index : -1;
    }
  }
  return -1;
}
