// The dispatch table, one handler per op, and the handlers of the small ops.
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

// Turns an op byte into the member function that RunScript calls with the decoded record; the flow
// it returns lets the next record run, ends the frame, or makes RunScript answer true. The table
// is built once, on the first call, and shared by every player. A message passes through three
// handlers: OpTextId notes the id as read and empties the window's page, OpText starts typing a
// line, and OpEndMessage closes the page and normally waits.
const std::array<TScnPlay::OpHandler, 256>& TScnPlay::DispatchTable() {
  static const std::array<OpHandler, 256> table = [] {
    std::array<OpHandler, 256> t;
    t.fill(&TScnPlay::OpNothing);  // an unknown op is skipped by its length
    t[opNotify] = &TScnPlay::OpNotify;
    t[opTextId] = &TScnPlay::OpTextId;
    t[opText] = &TScnPlay::OpText;
    t[opEndMessage] = &TScnPlay::OpEndMessage;
    t[opJump] = &TScnPlay::OpJump;
    t[opVoice] = &TScnPlay::OpVoice;
    t[opChapter] = &TScnPlay::OpChapter;
    t[opHostCommand] = &TScnPlay::OpHostCommand;
    t[opEnd] = &TScnPlay::OpEnd;
    t[opEndAlt] = &TScnPlay::OpEnd;
    t[opWait] = &TScnPlay::OpWait;
    t[opFlag] = &TScnPlay::OpFlag;
    t[opBgm] = &TScnPlay::OpBgm;
    t[opRegister] = &TScnPlay::OpRegister;
    t[opSe] = &TScnPlay::OpSe;
    t[opSystem] = &TScnPlay::OpSystem;
    t[opCG] = &TScnPlay::OpCG;
    t[opObject] = &TScnPlay::OpObject;
    t[opLayout] = &TScnPlay::OpLayout;
    t[opSpeaker] = &TScnPlay::OpSpeaker;
    t[opButton] = &TScnPlay::OpButton;
    t[opSelect] = &TScnPlay::OpSelect;
    t[opBalButton] = &TScnPlay::OpBalButton;
    t[opUpdate] = &TScnPlay::OpUpdate;
    t[opScreenEffect] = &TScnPlay::OpScreenEffect;
    return t;
  }();
  return table;
}

TScnFlow TScnPlay::OpNothing(const TScnRecord&) {
  return TScnFlow::Continue;
}

TScnFlow TScnPlay::OpNotify(const TScnRecord& record) {
  OnScriptNotify.Fire(record.I16(0));
  return TScnFlow::Continue;
}

TScnFlow TScnPlay::OpTextId(const TScnRecord& record) {
  textColour = 15;
  const uint32_t id = record.U32(0);
  if (id < 0x10000) {
    // One bit per id: id 19 is bit 3 of byte 2. The old bit is taken before the new one is set, so
    // textRead tells of an earlier showing.
    uint8_t& byte = sysData.readText[id / 8];
    const uint8_t bit = static_cast<uint8_t>(1u << (id % 8));
    textRead = (byte & bit) != 0;
    if (!textRead && readSkipStyle == 1 && readOnlySkip) SetSkip(false);
    byte |= bit;
  }
  tagWINDOWREC* window = TakeWindowRecord();
  if (window && !noWindowMode) window->textCount = 0;
  return TScnFlow::Continue;
}

TScnFlow TScnPlay::OpText(const TScnRecord& record) {
  // RunScript decodes every record into the same record_, so the text being typed is kept in a
  // member of its own.
  textRecord = record;
  const char* text = textRecord.CString(0);
  AddBacklogLine(text);
  playState = psTyping;
  tagWINDOWREC* window = currentWindow;
  if (window) {
    // A count of 0, as OpTextId leaves it, marks the first text of a page; it is tested before
    // KeepInPage gets the window.
    if (window->textCount == 0) ShowWindowForText(window);
    KeepInPage(*window, record);
    if (tagTXTLAYOUT* layout = box.GetLayout(window->layoutId))
      box.BeginText(layout, layout->Line, text);
  }
  typedChars = 0;
  return TScnFlow::EndFrame;
}

TScnFlow TScnPlay::OpEndMessage(const TScnRecord&) {
  if (noWindowMode) return TScnFlow::Continue;
  AddBacklogLine("/");
  if (tagWINDOWREC* window = currentWindow) {
    window->flags |= tagWINDOWREC::kPageEndReached;
    // noWait is used up by one message: this one leaves playState alone, and the next waits again
    // unless it is set anew.
    if (window->noWait)
      window->noWait = 0;
    else
      playState = psPageWait;
  } else {
    playState = psPageWait;
  }
  return TScnFlow::RunAgain;
}

TScnFlow TScnPlay::OpChapter(const TScnRecord& record) {
  chapterTitle = std::string(record.String(0));
  return TScnFlow::Continue;
}

// A record under 3 bytes or an unbound handler gives -1, which is not 0, so OpHostCommand goes on
// to the next record.
int TScnPlay::ExecHostCommand(const TScnRecord& record) {
  if (record.Length() < 3 || !OnHostCommand.Bound()) return -1;
  return OnHostCommand.Ask(-1, std::string(record.String(0)));
}

TScnFlow TScnPlay::OpHostCommand(const TScnRecord& record) {
  return ExecHostCommand(record) == 0 ? TScnFlow::RunAgain : TScnFlow::Continue;
}

void TScnPlay::ExecWait(const TScnRecord& record) {
  // Only exactly 0 gives psIdle; a negative count still sets psCountdown.
  countdown = record.I16(0);
  playState = countdown != 0 ? psCountdown : psIdle;
}

TScnFlow TScnPlay::OpWait(const TScnRecord& record) {
  ExecWait(record);
  return TScnFlow::EndFrame;
}
