// Pages drawn at once instead of typed: a kept text record laid out again (window colour
// change, transitions, loads), and speaker lines and re-rendered pages of the windowless mode.
// Their markup rules differ from the typing's on purpose; see the shared markup table tests.
#include <algorithm>
#include <string_view>

#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/text_encoding.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/link_words.h"
#include "scenario/text/text_markup.h"

using scn_text::At;

// Draws from layout->Column to the end of the text or to a wait mark. Here a link is written "[L",
// word, "]", without digits, and it is collected in members, so a link opened in one record can be
// closed in the next.
void TScnPlay::LayoutTextRecord(tagTXTLAYOUT* layout, tagWINDOWREC* /*record*/) {
  if (!layout) return;
  box.BeginDraw(nullptr, layout, 0, 0);
  const std::string_view text = layout->Text ? std::string_view(layout->Text) : std::string_view();
  std::size_t pos = static_cast<std::size_t>(std::max(layout->Column, 0));
  for (;;) {
    const unsigned char c = At(text, pos);
    if (c == 0 || (platform::IsSjisLead(c) && At(text, pos + 1) == 0)) {
      playState = psRunScript;
      ++layout->Line;
      // When the window has no line left, or a layout op comes next, the player stops here. The
      // state is set to idle after the event has fired, so a state set by the handler is
      // overwritten.
      if (layout->Line >= layout->Lines || PeekOp() == opLayout) {
        OnWaitStart.Fire(this);
        playState = psIdle;
      }
      break;
    }
    if (platform::IsSjisLead(c)) {
      const unsigned char trail = At(text, pos + 1);
      box.DrawChar(layout, static_cast<uint16_t>(c << 8 | trail));
      // Characters beyond the limit are still drawn but no longer join the word. Both bytes are
      // tested together, so the word never ends in half a character.
      if (linkCollecting == 'L' && linkWord.size() + 2 <= kLinkWordBytes) {
        linkWord.push_back(static_cast<char>(c));
        linkWord.push_back(static_cast<char>(trail));
      }
      pos += 2;
      continue;
    }
    const unsigned char next = At(text, pos + 1);
    if (c == '[') {
      if (next == 'L') {
        linkBuilding = MakeOwned<LINKWORDS>();
        linkBuilding->left = layout->PenX;
        linkBuilding->top = layout->PenY;
        linkWord.clear();
        layout->TextColor = 5;
        linkCollecting = 'L';
      }
      // At the very end only the '[' is skipped, which keeps the saved Column from pointing past
      // the text.
      pos += next == 0 ? 1 : 2;
      continue;
    }
    if (c == ']') {
      layout->TextColor = 15;
      if (linkCollecting == 'L' && linkBuilding) {
        linkBuilding->word = linkWord;
        linkBuilding->right = layout->PenX;
        linkBuilding->bottom = layout->PenY - layout->Font.Height + 2;
        linkList.push_back(std::move(linkBuilding));
      }
      linkCollecting = 0;
      ++pos;
      continue;
    }
    if (c == '/') {
      // pos goes past the mark and EndTextDraw saves it, so a later call continues behind it. Line
      // stays the same here, unlike at the end of the text.
      if (next == 'c' || next == 'l' || next == 'p') {
        pos += 2;
        playState = psRunScript;
        break;
      }
      pos += next == 0 ? 1 : 2;
      continue;
    }
    box.DrawChar(layout, c);
    ++pos;
  }
  EndTextDraw(layout, pos);
}

// Draws straight to the screen from the first byte and stops at the first '/'. Column is not
// saved, so a call cannot be continued by another.
void TScnPlay::LayoutTextInstant(tagTXTLAYOUT* layout, const char* text_in) {
  if (!layout || !text_in) return;
  box.BeginDraw(nullptr, layout, 0, 0);
  const std::string_view text(text_in);
  std::size_t pos = 0;
  int drawn = 0;
  bool ended = false;
  // The play state is not the instant layout's to change.
  const TScnPlayState state = playState;
  while (!ended) {
    const unsigned char c = At(text, pos);
    if (c == 0 || c == '/') break;
    ++pos;
    if (c == '[') {
      // Markup without valid digits ends the whole drawing, where the typing would go on with the
      // rest in its next step.
      if (!DrawLinkWord(layout, text, pos, drawn, ended)) break;
      continue;
    }
    if (c == '<') {
      if (!DrawRubyMarkup(layout, text, pos)) break;
      continue;
    }
    if (!platform::IsSjisLead(c)) continue;  // single bytes are not drawn here
    const unsigned char trail = At(text, pos);
    if (trail == 0) break;
    box.DrawChar(layout, static_cast<uint16_t>(c << 8 | trail));
    ++pos;
  }
  playState = state;
  box.EndDraw(layout);
  dirty = true;
}

void TScnPlay::RestoreTextRecord(tagWINDOWREC* record, const TScnRecord& text_record) {
  // The copy comes first because the layout is given a pointer into textRecord, which must outlive
  // this call. A record that is not text is kept but not drawn.
  textRecord = text_record;
  if (!record || textRecord.Op() != opText) return;
  tagTXTLAYOUT* layout = LayoutOf(record);
  if (!layout) return;
  if (layout->Line == 0) {
    record->writePos = 0;
    record->textCount = 0;
  }
  KeepInPage(*record, textRecord);
  box.BeginText(layout, layout->Line, textRecord.CString(0));
  LayoutTextRecord(layout, record);
}
