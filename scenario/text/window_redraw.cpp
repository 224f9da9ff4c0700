// Drawing a page again: after the window image changed (the window colour), after a
// transition, and the text surface of a window once a frame.
#include <algorithm>

#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/text_markup.h"

using scn_text::FieldText;

namespace {

// Calls visit(record) for each whole record kept in the page, in order. The page may come
// from a save file: a record that does not fit the field ends the walk.
template <class Visit>
void ForEachKeptRecord(const tagWINDOWREC& window, TScnRecord& scratch, Visit visit) {
  // Clamped to the field, so a writePos past kTextSize cannot lead the walk out of the text array.
  const std::size_t end = std::min<std::size_t>(window.writePos, tagWINDOWREC::kTextSize);
  std::size_t pos = 0;
  // Both the record count and the byte end limit the walk. A record takes at least two bytes, so a
  // single byte left over is not read as a length.
  for (int32_t n = 0; n < window.textCount && pos + 2 <= end; ++n) {
    const std::size_t length = window.text[pos];
    // The length byte counts the whole record, itself included. A length of 0 would keep pos where
    // it is, and one past the end would read bytes never kept: at pos 10 with end 14, a length of
    // 6 stops the walk because 16 > 14.
    if (length < 2 || pos + length > end) return;
    // Clearing first leaves zeros after a short record instead of the tail of a longer one before
    // it.
    scratch.Bytes.fill(0);
    std::copy_n(window.text + pos, length, scratch.Bytes.begin());
    visit(scratch);
    pos += length;
  }
}

}  // namespace

// Lays out just the opText records and passes over the others; the speaker reaches the layout
// through layout->Speaker. Text begins at layout->Line, so the callers set Line and Column to 0
// first. Each record passes through the member relayoutRecord, which the next one overwrites.
void TScnPlay::LayoutKeptRecords(tagTXTLAYOUT* layout, tagWINDOWREC* record) {
  ForEachKeptRecord(*record, relayoutRecord, [&](const TScnRecord& kept) {
    if (kept.Op() != opText) return;
    box.BeginText(layout, layout->Line, kept.CString(0));
    LayoutTextRecord(layout, record);
  });
}

// With a plate bank, the plate is looked up by the speaker's name and drawn at its own hot spot; a
// name without a plate draws nothing. ShowSpeakerName is used just when there is no bank.
void TScnPlay::DrawPlateAndFace(tagTXTLAYOUT* layout, tagWINDOWREC* window) {
  const std::string_view speaker = FieldText(window->speakerName);
  if (!speaker.empty()) {
    if (TMBF* plates = NamePlateBank()) {
      if (auto plate = plates->FindUnit(speaker))
        box.Blit(nullptr, plate.get(), plate->HotX, plate->HotY);
    } else {
      ShowSpeakerName(std::string(speaker));
    }
  }
  const std::string_view face = FieldText(window->faceName);
  if (!face.empty()) {
    // LoadFace has to run before the slot is read: the face is then taken from PlayerUnits[0],
    // while slot 1 belongs to the "Win" surface.
    LoadFace(layout, face);
    if (TDIBUnit* picture = layout->PlayerUnits[0]; picture && picture->Pixels)
      box.Blit(nullptr, picture, picture->HotX, picture->HotY);
  }
}

void TScnPlay::RedrawMessageWindow() {
  tagWINDOWREC* window = currentWindow;
  tagTXTLAYOUT* layout = box.CurrentLayout;
  if (windowHidden || !windowShown || !window || !layout) return;
  if (playState == psTyping) FinishTyping();
  HidePageCursor();
  // Bare "Bg" goes to the screen and from there into "Msg" before the window image is drawn, so at
  // this point the erase source holds neither window nor text.
  box.Blit(nullptr, bgSurface, 0, 0);
  box.CopyUnit(msgSurface, nullptr);
  box.EraseSource = msgSurface;
  if (layout->Frame) {
    CompositeOverBg(layout->Frame, layout->FrameX, layout->FrameY);
    windowImageShown = true;
    OnWindowDrawn.Fire(this);
    // Grabbed before the kept text is laid out again, so the surface takes the window image alone.
    box.GrabRect(SizeWinSurface(layout), nullptr, layout->Bounds);
    windowShown = true;
    layout->Line = 0;
    layout->Column = 0;
    layout->Speaker = std::string(FieldText(window->speakerName));
    LayoutKeptRecords(layout, window);
    OnWindowShown.Fire(windowShown);
  }
  DrawPlateAndFace(layout, window);
  // The page was laid out whole, so the script goes on from the page wait even if it was still
  // typing when the redraw began.
  playState = psPageWait;
  dirty = true;
  Present();
}

// Rebuilds the windows of the state block in array order. playState is saved here and put back at
// the end, so nothing called in between can move the script to another state.
void TScnPlay::RenderWindowText() {
  const TScnPlayState kept_state = playState;
  const int count = std::min(scnState.windowCount, int{tagSCNSTATE::kWindows});
  for (int i = 0; i < count; ++i) {
    tagWINDOWREC* window = &scnState.windows[i];
    tagTXTLAYOUT* layout = LayoutOf(window);
    if (!layout) continue;  // a record of a save made with other layouts
    if (layout->Frame) {
      box.TextColour = 15;
      box.CopyUnit(msgSurface, nullptr);
      box.EraseSource = msgSurface;
      CompositeOverBg(layout->Frame, layout->FrameX, layout->FrameY);
      windowImageShown = true;
      OnWindowDrawn.Fire(this);
      NotifySkipChanged();
      box.GrabRect(SizeWinSurface(layout), nullptr, layout->Bounds);
      windowShown = true;
      // The kept text is laid out here just when NextWindowLayoutId differs from this record's
      // layout. Line is put back afterwards, so the layout keeps its place.
      if (NextWindowLayoutId() != window->layoutId) {
        const int line = layout->Line;
        layout->Line = 0;
        layout->Column = 0;
        layout->Speaker = std::string(FieldText(window->speakerName));
        LayoutKeptRecords(layout, window);
        OnWindowShown.Fire(windowShown);
        layout->Line = line;
      }
      continue;
    }
    box.BlitDark(nullptr, bgSurface, 0, 0);
    box.CopyUnit(msgSurface, nullptr);
    box.EraseSource = msgSurface;
    layout->Line = 0;
    layout->Column = 0;
    int line = 0;
    ForEachKeptRecord(*window, relayoutRecord, [&](const TScnRecord& kept) {
      if (kept.Op() == opSpeaker) {
        // Held in a member, so the pointer passed to BeginText stays valid after this step, until
        // the next speaker record replaces the string.
        relayoutText = scn_text::Bracketed(kept.String(0));
        box.BeginText(layout, line, relayoutText.c_str());
        layout->TextColor = 9;
        LayoutTextInstant(layout, relayoutText.c_str());
      } else {
        box.BeginText(layout, line, kept.CString(0));
        layout->TextColor = 15;
        LayoutTextInstant(layout, kept.CString(0));
      }
      box.NewLine(layout);
      ++line;
    });
  }
  playState = kept_state;
}

// Does nothing for a layout without its own surface, whose text is drawn on the screen directly.
void TScnPlay::RedrawTextSurface() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!layout || !layout->Surface) return;
  box.BlitAlphaInPartRect(layout->Surface.get(), layout->FrameX, layout->FrameY);
  dirty = true;
}
